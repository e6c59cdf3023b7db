#include "platform/text_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/backend.h"
#include "platform/critical_error.h"

TextStream inputStream;
TextStream outputStream;
TextStream helpStream;

namespace {
constexpr unsigned char ctrlZ = 26;

StreamFaultHook faultHook = nullptr;

int injectedError(StreamCall call, const char* path) { return faultHook ? faultHook(call, path) : 0; }

// After a failed system call: true when it is to be made again.
bool retryAfter(int error, bool writing, int descriptor, const char* path) {
  if (error == EINTR) return true;
  CriticalError report;
  if (!describeCriticalError(error, writing, descriptor, path, report)) return false;
  return raiseCriticalError(report) == CriticalRetry;
}

int systemOpen(const char* path, int flags, int& error) {
  bool writing = (flags & O_ACCMODE) != O_RDONLY;
  for (;;) {
    error = injectedError(StreamCall::Open, path);
    if (error == 0) {
      int descriptor = ::open(path, flags | O_CLOEXEC, 0666);
      if (descriptor >= 0) return descriptor;
      error = errno;
    }
    if (!retryAfter(error, writing, -1, path)) return -1;
  }
}

ssize_t systemRead(int descriptor, unsigned char* data, size_t size, const char* path, int& error) {
  for (;;) {
    error = injectedError(StreamCall::Read, path);
    if (error == 0) {
      ssize_t got = ::read(descriptor, data, size);
      if (got >= 0) return got;
      error = errno;
    }
    if (!retryAfter(error, false, descriptor, path)) return -1;
  }
}
}  // namespace

void setStreamFaultHook(StreamFaultHook hook) { faultHook = hook; }

void TextStream::setFailure(int error) {
  lastError = error;
  marks |= BadMark;
}

void TextStream::open(const char* name, OpenMode mode) {
  if (isOpen()) {
    marks |= FailMark;
    return;
  }
  int flags = O_RDONLY;
  switch (mode) {
    case OpenMode::ReadExisting: flags = O_RDONLY; break;
    case OpenMode::WriteCreateOrEmpty: flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case OpenMode::WriteExclusive: flags = O_WRONLY | O_CREAT | O_EXCL; break;
    case OpenMode::WriteAppend: flags = O_WRONLY | O_CREAT | O_APPEND; break;
  }
  copyPath(path, sizeof path, name);
  int error = 0;
  int opened = systemOpen(name, flags, error);
  if (opened < 0) {
    setFailure(error);
    return;
  }
  struct stat info;
  bool known = fstat(opened, &info) == 0;
  if (known && S_ISDIR(info.st_mode)) {
    ::close(opened);
    setFailure(EISDIR);
    return;
  }
  descriptor = opened;
  writing = mode != OpenMode::ReadExisting;
  standard = false;
  mayWait = !known || !S_ISREG(info.st_mode);
  endSeen = false;
  marks = 0;
  lastError = 0;
  readPos = readEnd = writeEnd = 0;
}

void TextStream::openStandard(bool forWriting) {
  if (isOpen()) {
    marks |= FailMark;
    return;
  }
  copyPath(path, sizeof path, forWriting ? "standard output" : "standard input");
  descriptor = forWriting ? STDOUT_FILENO : STDIN_FILENO;
  writing = forWriting;
  standard = true;
  struct stat info;
  mayWait = fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode);
  endSeen = false;
  marks = 0;
  lastError = 0;
  readPos = readEnd = writeEnd = 0;
}

void TextStream::close() {
  if (!isOpen()) {
    marks |= FailMark;
    return;
  }
  bool closed = true;
  if (writing) {
    flush();
    closed = (marks & BadMark) == 0;
  }
  if (!standard && ::close(descriptor) != 0 && errno != EINTR) {
    if (closed) lastError = errno;
    closed = false;
  }
  descriptor = -1;
  readPos = readEnd = writeEnd = 0;
  if (closed) {
    marks = 0;
    lastError = 0;
  } else {
    marks |= BadMark;
  }
}

// At program exit what is still buffered goes out as it can: no critical
// error can be answered once the screen has been handed back.
TextStream::~TextStream() {
  if (!isOpen()) return;
  if (writing && writeEnd > 0 && ::write(descriptor, buffer, writeEnd) < 0) writeEnd = 0;
  if (!standard) ::close(descriptor);
}

void TextStream::resetToEndOfFile() { marks = static_cast<uint8_t>((marks & HardMark) | EofMark); }

const char* TextStream::errorText() const { return lastError ? std::strerror(lastError) : ""; }

// While a pipe or a device keeps the reader waiting, the screen still shows
// the work so far: a frame the send interval held back goes out when due.
void TextStream::awaitInput() {
  if (!mayWait) return;
  for (int due; (due = backendHeldFrameDueMs()) >= 0;) {
    pollfd input = {descriptor, POLLIN, 0};
    int ready = poll(&input, 1, due);
    if (ready > 0 || (ready < 0 && errno != EINTR)) return;  // the read tells what came
    if (ready == 0) backendPresent(true);
  }
}

bool TextStream::refill() {
  if (!isOpen() || writing || endSeen || (marks & (BadMark | HardMark))) return false;
  readPos = readEnd = 0;
  awaitInput();
  int error = 0;
  ssize_t got = systemRead(descriptor, buffer, sizeof buffer, path, error);
  if (got < 0) {
    // A read the system refused is no end of file: it stays a hard failure.
    setFailure(error);
    marks |= HardMark;
    endSeen = true;
    return false;
  }
  if (got == 0) {
    endSeen = true;
    return false;
  }
  readEnd = static_cast<size_t>(got);
  if (void* stop = std::memchr(buffer, ctrlZ, readEnd)) {
    readEnd = static_cast<size_t>(static_cast<unsigned char*>(stop) - buffer);
    endSeen = true;
  }
  zeroInBuffer = std::memchr(buffer, '\0', readEnd) != nullptr;
  return readEnd > 0;
}

int TextStream::getSlow() {
  for (;;) {
    if (readPos == readEnd && !refill()) {
      marks |= EofMark | FailMark;
      return -1;
    }
    while (readPos < readEnd) {
      unsigned char c = buffer[readPos++];
      if (c != '\r') return c;
    }
  }
}

int TextStream::peek() {
  for (;;) {
    while (readPos < readEnd && buffer[readPos] == '\r') ++readPos;
    if (readPos < readEnd) return buffer[readPos];
    if (!refill()) {
      marks |= EofMark;
      return -1;
    }
  }
}

int TextStream::readLine(char* line, int capacity) {
  size_t room = capacity > 0 ? static_cast<size_t>(capacity - 1) : 0;
  size_t kept = 0;
  bool obtained = false;
  for (;;) {
    if (readPos == readEnd && !refill()) {
      marks |= EofMark;
      if (!obtained) marks |= FailMark;
      break;
    }
    unsigned char* start = buffer + readPos;
    size_t available = readEnd - readPos;
    auto* lineEnd = static_cast<unsigned char*>(std::memchr(start, '\n', available));
    unsigned char* end = lineEnd ? lineEnd : start + available;
    // Copy the pieces between carriage returns, as far as the line has room.
    for (unsigned char* p = start; p < end;) {
      auto* cr = static_cast<unsigned char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
      unsigned char* stop = cr ? cr : end;
      size_t length = static_cast<size_t>(stop - p);
      if (length > 0) {
        obtained = true;
        size_t take = length < room - kept ? length : room - kept;
        // A zero byte ends the text as it ends any string: nothing after it is kept.
        if (auto* zero = zeroInBuffer ? static_cast<unsigned char*>(std::memchr(p, '\0', take)) : nullptr) {
          take = static_cast<size_t>(zero - p);
          room = kept + take;
        }
        std::memcpy(line + kept, p, take);
        kept += take;
      }
      p = cr ? cr + 1 : end;
    }
    readPos = static_cast<size_t>(end - buffer);
    if (lineEnd) {
      ++readPos;
      obtained = true;
      break;
    }
  }
  if (capacity > 0) line[kept] = '\0';
  return obtained ? static_cast<int>(kept) : -1;
}

int TextStream::readUntil(char* text, int capacity, char delimiter) {
  size_t room = capacity > 0 ? static_cast<size_t>(capacity - 1) : 0;
  size_t kept = 0;
  bool ended = false;
  while (kept < room) {
    if (readPos == readEnd && !refill()) {
      marks |= EofMark;
      ended = true;
      break;
    }
    unsigned char c = buffer[readPos];
    if (c == '\r') {
      ++readPos;
      continue;
    }
    if (c == static_cast<unsigned char>(delimiter)) break;
    // Take the run up to the delimiter, a carriage return or the room left.
    unsigned char* start = buffer + readPos;
    size_t available = readEnd - readPos;
    size_t limit = available < room - kept ? available : room - kept;
    void* found = std::memchr(start, static_cast<unsigned char>(delimiter), limit);
    size_t span = found ? static_cast<size_t>(static_cast<unsigned char*>(found) - start) : limit;
    if (void* cr = std::memchr(start, '\r', span)) span = static_cast<size_t>(static_cast<unsigned char*>(cr) - start);
    std::memcpy(text + kept, start, span);
    kept += span;
    readPos += span;
  }
  if (capacity > 0) text[kept] = '\0';
  if (kept == 0 && ended) {
    marks |= FailMark;
    return -1;
  }
  return static_cast<int>(kept);
}

// What has gone out leaves the buffer at once: a program ended in the middle
// (Exit in the critical-error dialog) writes out only the rest as it goes.
bool TextStream::writeOut() {
  while (writeEnd > 0) {
    int error = injectedError(StreamCall::Write, path);
    ssize_t put = -1;
    if (error == 0) {
      put = ::write(descriptor, buffer, writeEnd);
      if (put < 0) error = errno;
    }
    if (put < 0) {
      if (retryAfter(error, true, descriptor, path)) continue;
      lastError = error;
      return false;
    }
    writeEnd -= static_cast<size_t>(put);
    std::memmove(buffer, buffer + put, writeEnd);
  }
  return true;
}

void TextStream::flush() {
  if (!isOpen() || !writing || writeEnd == 0) return;
  if (!writeOut()) marks |= BadMark;
  writeEnd = 0;
}

void TextStream::write(const char* text, size_t length) {
  if (!isOpen() || !writing) {
    marks |= BadMark;
    return;
  }
  const char* end = text + length;
  while (text < end && (marks & failureMarks) == 0) {
    if (writeEnd + 2 > streamBufferSize) {
      flush();
      continue;
    }
    if (*text == '\n') {
      buffer[writeEnd++] = '\r';
      buffer[writeEnd++] = '\n';
      ++text;
      continue;
    }
    size_t rest = static_cast<size_t>(end - text);
    const void* lineEnd = std::memchr(text, '\n', rest);
    size_t span = lineEnd ? static_cast<size_t>(static_cast<const char*>(lineEnd) - text) : rest;
    size_t room = streamBufferSize - writeEnd;
    size_t take = span < room ? span : room;
    std::memcpy(buffer + writeEnd, text, take);
    writeEnd += take;
    text += take;
  }
}

void TextStream::writeText(const char* text) { write(text, std::strlen(text)); }

void openStream(TextStream& stream, const char* name, OpenMode mode) { stream.open(name, mode); }

bool streamFailed(const TextStream& stream) { return !streamGood(stream); }
