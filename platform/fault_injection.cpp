/*
 * Makes chosen stream calls fail on demand. installTestFaults parses the environment setting into
 * the shared fault fields and hooks injectFault into the stream layer, which gets an errno value
 * back for a matching call and 0 otherwise. With "write:EIO:out.txt:2" the first two writes to
 * paths ending in "out.txt" fail with EIO, and later ones go through.
 */
#include "platform/fault_injection.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/text_stream.h"

namespace {
StreamCall faultCall;
int faultError = 0;
int faultsLeft = 0;
char faultName[256];

int injectFault(StreamCall call, const char* path) {
  if (faultsLeft <= 0 || call != faultCall) return 0;
  size_t pathLength = std::strlen(path);
  size_t nameLength = std::strlen(faultName);
  // Compares the tail of the path; the length test comes first so the pointer cannot start before
  // the path.
  if (nameLength > pathLength || std::strcmp(path + pathLength - nameLength, faultName) != 0) return 0;
  --faultsLeft;
  return faultError;
}

bool parseCall(const char* text, StreamCall& call) {
  if (std::strcmp(text, "open") == 0)
    call = StreamCall::Open;
  else if (std::strcmp(text, "read") == 0)
    call = StreamCall::Read;
  else if (std::strcmp(text, "write") == 0)
    call = StreamCall::Write;
  else
    return false;
  return true;
}

// The errors a failing disk or device gives, by their C names.
int parseError(const char* text) {
  for (int error : {EIO, EROFS, ENXIO, ENODEV, ENOMEDIUM, ENOSPC})
    if (std::strcmp(text, strerrorname_np(error)) == 0) return error;
  return 0;
}
}  // namespace

void installTestFaults() {
  const char* setting = std::getenv("NUVORO_TEST_FAULT");
  if (!setting || !*setting) return;
  char call[16], error[16];
  int count = 1;
  // Three converted fields are enough, as count keeps its 1 when the fourth is absent. The widths
  // leave room for each terminator.
  if (std::sscanf(setting, "%15[^:]:%15[^:]:%255[^:]:%d", call, error, faultName, &count) < 3 ||
      !parseCall(call, faultCall) || (faultError = parseError(error)) == 0 || count < 1) {
    std::fprintf(stderr, "nuvoro: NUVORO_TEST_FAULT ignored: not CALL:ERROR:NAME[:COUNT]\n");
    return;
  }
  faultsLeft = count;
  setStreamFaultHook(injectFault);
}
