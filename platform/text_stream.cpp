#include "platform/text_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/critical_error.h"
#include "platform/ending_signals.h"

TextStream inputStream;
TextStream outputStream;
TextStream helpStream;

namespace {
StreamFaultHook faultHook = nullptr;
StreamWaitHook waitHook = nullptr;
constexpr int waitTickMs = 50;
constexpr int readHookIntervalMs = 100;

int injectedError(StreamCall call, const char* path) { return faultHook ? faultHook(call, path) : 0; }

// After a failed system call: true when it is to be made again.
bool retryAfter(int error, bool writing, int descriptor, const char* path) {
  if (error == EINTR) return true;
  CriticalError report;
  if (!describeCriticalError(error, writing, descriptor, path, report)) return false;
  return raiseCriticalError(report) == CriticalRetry;
}

bool isFifo(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISFIFO(info.st_mode);
}

// A FIFO opened without waiting in open(): for writing, the open is made
// again until a reader is there (ENXIO until then); for reading, it is
// ready once a writer has written or come and gone. In between, the wait
// hook waits for the user.
int openFifo(const char* path, int flags, int& error) {
  bool writing = (flags & O_ACCMODE) != O_RDONLY;
  int descriptor = -1;
  bool waited = false;
  for (;;) {
    if (descriptor < 0) {
      descriptor = ::open(path, flags | O_CLOEXEC | O_NONBLOCK, 0666);
      if (descriptor < 0 && errno != ENXIO) {
        error = errno;
        break;
      }
    }
    pollfd fifo = {descriptor, POLLIN, 0};
    if (descriptor >= 0 && (writing || poll(&fifo, 1, 0) > 0)) break;
    waited = true;
    if (waitHook(waitTickMs)) {
      if (descriptor >= 0) ::close(descriptor);
      descriptor = -1;
      error = ECANCELED;
      break;
    }
  }
  if (waited) waitHook(-1);
  if (descriptor >= 0) fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

int systemOpen(const char* path, int flags, int& error) {
  bool writing = (flags & O_ACCMODE) != O_RDONLY;
  for (;;) {
    error = injectedError(StreamCall::Open, path);
    if (error == 0) {
      int descriptor = -1;
      if (waitHook && isFifo(path)) {
        descriptor = openFifo(path, flags, error);
      } else {
        descriptor = ::open(path, flags | O_CLOEXEC, 0666);
        if (descriptor < 0) error = errno;
      }
      if (descriptor >= 0) return descriptor;
      if (error == ECANCELED) return -1;  // the user gave up the wait
    }
    if (!retryAfter(error, writing, -1, path)) return -1;
  }
}

// A read fault answered with Try again reads again where it failed; a retry
// that finds the end there has not read what failed, so the fault stands.
ssize_t systemRead(int descriptor, unsigned char* data, size_t size, const char* path, int& error) {
  int fault = 0;
  for (;;) {
    error = injectedError(StreamCall::Read, path);
    if (error == 0) {
      ssize_t got = ::read(descriptor, data, size);
      if (got > 0 || (got == 0 && fault == 0)) return got;
      if (got == 0) {
        error = fault;
        return -1;
      }
      error = errno;
      // An ending signal ends the input where it stands.
      if (error == EINTR && heldEndingSignal()) return 0;
    }
    if (!retryAfter(error, false, descriptor, path)) return -1;
    if (error != EINTR) fault = error;
  }
}
}  // namespace

void setStreamFaultHook(StreamFaultHook hook) { faultHook = hook; }

void setStreamWaitHook(StreamWaitHook hook) { waitHook = hook; }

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
  marks = 0;
  lastError = 0;
  writeEnd = 0;
  resetReading();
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
  marks = 0;
  lastError = 0;
  writeEnd = 0;
  resetReading();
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
  writeEnd = 0;
  resetReading();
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
  closeDecoder(decoder);
  std::free(sideLine);
  if (!isOpen()) return;
  if (writing && writeEnd > 0 && ::write(descriptor, buffer, writeEnd) < 0) writeEnd = 0;
  if (!standard) ::close(descriptor);
}

void TextStream::resetToEndOfFile() { marks = static_cast<uint8_t>((marks & HardMark) | EofMark); }

bool TextStream::stillNamed() const {
  struct stat info;
  return !isOpen() || fstat(descriptor, &info) != 0 || info.st_nlink > 0;
}

const char* TextStream::errorText() const { return lastError ? std::strerror(lastError) : ""; }

bool TextStream::openCancelled() const { return !isOpen() && lastError == ECANCELED; }

// While a pipe or a device keeps the reader waiting, the screen still shows
// the work so far: a frame the send interval held back goes out when due.
// An ending signal is waited for as well, and the read hook is asked.
bool TextStream::awaitInput() {
  if (!mayWait) return true;
  for (;;) {
    int due = backendHeldFrameDueMs();
    int signals = endingSignalDescriptor();
    int wait = due >= 0 ? due : readHook ? readHookIntervalMs : -1;
    if (wait < 0 && signals < 0) return true;
    pollfd waits[2] = {{descriptor, POLLIN, 0}, {signals, POLLIN, 0}};
    int ready = poll(waits, 2, wait);
    if (heldEndingSignal()) return false;
    // Something came, or the poll failed: the read tells which.
    if ((ready > 0 && waits[0].revents) || (ready < 0 && errno != EINTR)) return true;
    if (ready != 0) continue;
    if (due >= 0)
      backendPresent(true);
    else if (readHook && readHook())
      return false;
  }
}

void TextStream::resetReading() {
  closeDecoder(decoder);
  decoder = nullptr;
  readPos = readEnd = 0;
  endSeen = sourceEnded = started = crLineEnds = crBeforeChunk = lostLine = false;
  droppedControls = 0;
}

bool TextStream::setInputEncoding(const char* name) {
  TextEncoding named;
  if (!encodingNamed(name, named)) return false;
  inputEncoding = named;
  return true;
}

bool TextStream::readable() const {
  return isOpen() && !writing && !endSeen && !(marks & (BadMark | HardMark));
}

bool TextStream::readSource(unsigned char* data, size_t room, size_t& got) {
  got = 0;
  if (sourceEnded) return false;
  if (!awaitInput() || heldEndingSignal()) {
    sourceEnded = true;
    return false;
  }
  int error = 0;
  ssize_t count = systemRead(descriptor, data, room, path, error);
  if (count < 0) {
    // A read the system refused is no end of file: it stays a hard failure.
    setFailure(error);
    marks |= HardMark;
    sourceEnded = endSeen = true;
    return false;
  }
  if (count == 0) {
    sourceEnded = true;
    return false;
  }
  got = static_cast<size_t>(count);
  return true;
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

void TextStream::writeAsIs(const char* text, size_t length) {
  if (!isOpen() || !writing) {
    marks |= BadMark;
    return;
  }
  while (length > 0 && (marks & failureMarks) == 0) {
    if (writeEnd == streamBufferSize) {
      flush();
      continue;
    }
    size_t room = streamBufferSize - writeEnd;
    size_t take = length < room ? length : room;
    std::memcpy(buffer + writeEnd, text, take);
    writeEnd += take;
    text += take;
    length -= take;
  }
}

char* TextStream::writeRoom(size_t& room) {
  // flush empties the buffer of an open stream even when the write fails,
  // and a closed one holds nothing: the room is never empty.
  if (writeEnd == streamBufferSize) flush();
  room = streamBufferSize - writeEnd;
  return reinterpret_cast<char*>(buffer + writeEnd);
}

void TextStream::wroteInRoom(size_t length) {
  if (!isOpen() || !writing) {
    marks |= BadMark;
    return;
  }
  if ((marks & failureMarks) == 0) writeEnd += length;
}

void openStream(TextStream& stream, const char* name, OpenMode mode) { stream.open(name, mode); }

bool streamFailed(const TextStream& stream) { return !streamGood(stream); }
