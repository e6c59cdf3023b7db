#include "platform/text_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/backend.h"
#include "platform/critical_error.h"
#include "platform/ending_signals.h"

TextStream inputStream;
TextStream outputStream;
TextStream helpStream;

namespace {
constexpr unsigned char ctrlZ = 26;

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
  delete[] sideLine;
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
  endSeen = sourceEnded = started = crLineEnds = crBeforeChunk = false;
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

void TextStream::endAtCtrlZ(size_t from) {
  if (void* stop = std::memchr(buffer + from, ctrlZ, readEnd - from)) {
    readEnd = static_cast<size_t>(static_cast<unsigned char*>(stop) - buffer);
    endSeen = true;
  }
}

void TextStream::markCrLineEnds(size_t from) {
  if (from == readEnd) return;
  bool endsWithCr = buffer[readEnd - 1] == '\r';
  size_t scan = from;
  if (crBeforeChunk && buffer[from] == '\n') buffer[scan++] = '\r';
  unsigned char* end = buffer + readEnd;
  for (unsigned char* p = buffer + scan; p < end;) {
    p = static_cast<unsigned char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
    if (!p) break;
    if (p + 1 < end && p[1] == '\n') {
      p += 2;  // CR LF: the CR is dropped as in any file
      continue;
    }
    *p++ = '\n';
  }
  crBeforeChunk = endsWithCr;
}

bool TextStream::fetch() {
  size_t from = readEnd;
  if (from == sizeof buffer) return false;
  size_t got = 0;
  if (!decoder) {
    if (readSource(buffer + readEnd, sizeof buffer - readEnd, got))
      readEnd += got;
    else
      endSeen = true;
  } else {
    // Decode until something comes out: a character may be cut between reads.
    for (;;) {
      readEnd += decodeText(decoder, buffer + readEnd, sizeof buffer - readEnd, sourceEnded);
      if (readEnd > from || endSeen) break;
      size_t room = 0;
      unsigned char* space = decoderSpace(decoder, room);
      if (room == 0 || sizeof buffer - readEnd < 4) break;  // nothing fits before the buffer is taken
      if (sourceEnded) {
        endSeen = true;
        break;
      }
      if (readSource(space, room, got)) decoderFilled(decoder, got);
    }
  }
  endAtCtrlZ(from);
  if (crLineEnds) markCrLineEnds(from);
  return readEnd > from;
}

namespace {
// The first bytes of data could still become a byte-order mark.
bool mayBeginMark(const unsigned char* data, size_t length) {
  static const unsigned char* const marks[] = {reinterpret_cast<const unsigned char*>("\xEF\xBB\xBF"),
                                               reinterpret_cast<const unsigned char*>("\xFF\xFE"),
                                               reinterpret_cast<const unsigned char*>("\xFE\xFF")};
  for (const unsigned char* mark : marks)
    if (length < std::strlen(reinterpret_cast<const char*>(mark)) && std::memcmp(data, mark, length) == 0)
      return true;
  return false;
}
}  // namespace

bool TextStream::start() {
  started = true;
  readPos = readEnd = 0;
  size_t got = 0;
  while (mayBeginMark(buffer, readEnd) && readSource(buffer + readEnd, sizeof buffer - readEnd, got))
    readEnd += got;
  TextEncoding encoding = inputEncoding;
  size_t mark = 0;
  if (readEnd >= 3 && std::memcmp(buffer, "\xEF\xBB\xBF", 3) == 0) {
    mark = 3;
  } else if (readEnd >= 2 && std::memcmp(buffer, "\xFF\xFE", 2) == 0) {
    // A UTF-16 file is read as the text it stands for, whatever was set.
    encoding = TextEncoding::Utf16Le;
    mark = 2;
  } else if (readEnd >= 2 && std::memcmp(buffer, "\xFE\xFF", 2) == 0) {
    encoding = TextEncoding::Utf16Be;
    mark = 2;
  }
  if (encoding == TextEncoding::Bytes) {
    readPos = mark;
    endAtCtrlZ(mark);
  } else {
    decoder = openDecoder(encoding);
    if (!decoder) {
      setFailure(ENOMEM);
      marks |= HardMark;
      endSeen = true;
      return false;
    }
    size_t room = 0;
    std::memcpy(decoderSpace(decoder, room), buffer + mark, readEnd - mark);
    decoderFilled(decoder, readEnd - mark);
    readEnd = 0;
  }
  // The kind of line ends is known once a LF has come, or the first 64 KiB
  // have been read without one.
  while (!endSeen && readEnd < sizeof buffer && !std::memchr(buffer, '\n', readEnd) && fetch()) {
  }
  crLineEnds = !std::memchr(buffer, '\n', readEnd) && std::memchr(buffer, '\r', readEnd);
  if (crLineEnds) markCrLineEnds(readPos);
  zeroInBuffer = std::memchr(buffer + readPos, '\0', readEnd - readPos) != nullptr;
  return readEnd > readPos;
}

bool TextStream::refill() {
  if (!readable()) return false;
  if (!started) return start();
  if (readHook && readHook()) {
    endSeen = sourceEnded = true;
    return false;
  }
  readPos = readEnd = 0;
  fetch();
  zeroInBuffer = std::memchr(buffer, '\0', readEnd) != nullptr;
  return readEnd > 0;
}

const unsigned char* TextStream::lookAhead(size_t& length) {
  if (readable() && !started) start();
  if (readPos > 0) {
    std::memmove(buffer, buffer + readPos, readEnd - readPos);
    readEnd -= readPos;
    readPos = 0;
  }
  while (readable() && readEnd < sizeof buffer && fetch()) {
  }
  zeroInBuffer = std::memchr(buffer, '\0', readEnd) != nullptr;
  length = readEnd;
  return buffer;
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

size_t TextStream::dropLineCrs(unsigned char* cr, unsigned char* end) {
  unsigned char* out = cr;
  for (unsigned char* p = cr + 1; p < end;) {
    auto* next = static_cast<unsigned char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
    unsigned char* stop = next ? next : end;
    std::memmove(out, p, static_cast<size_t>(stop - p));
    out += stop - p;
    p = stop + (next ? 1 : 0);
  }
  return static_cast<size_t>(out - (buffer + readPos));
}

void TextStream::keepPiece(const unsigned char* piece, size_t length, size_t& kept) {
  if (length == 0) return;
  if (kept + length > sideSize) {
    size_t size = sideSize ? sideSize : streamBufferSize;
    while (size < kept + length) size *= 2;
    auto* grown = new (std::nothrow) unsigned char[size];
    if (!grown) return;
    if (kept > 0) std::memcpy(grown, sideLine, kept);
    delete[] sideLine;
    sideLine = grown;
    sideSize = size;
  }
  std::memcpy(sideLine + kept, piece, length);
  kept += length;
}

bool TextStream::nextLineSlow(const char*& text, size_t& length) {
  size_t kept = 0;  // in the side buffer
  bool straddles = false;
  bool ended = false;
  zeroInLine = false;
  for (;;) {
    if (readPos == readEnd && !refill()) {
      marks |= EofMark;
      ended = true;
      break;
    }
    unsigned char* start = buffer + readPos;
    unsigned char* limit = buffer + readEnd;
    // One pass finds the line end of nearly every line: its LF, or the CR
    // of its CR LF. Only a line with a CR of another kind is searched again.
    auto* stop = const_cast<unsigned char*>(findEitherByte(start, limit, '\n', '\r'));
    unsigned char* lineEnd = nullptr;
    unsigned char* end = stop;
    size_t pieceLength = static_cast<size_t>(stop - start);
    if (stop < limit && *stop == '\n') {
      lineEnd = stop;
    } else if (stop + 1 < limit && stop[1] == '\n') {
      lineEnd = stop + 1;
    } else if (stop < limit) {
      lineEnd = static_cast<unsigned char*>(std::memchr(stop, '\n', static_cast<size_t>(limit - stop)));
      end = lineEnd ? lineEnd : limit;
      pieceLength = dropLineCrs(stop, end);
    }
    zeroInLine = zeroInLine || zeroInBuffer;
    readPos = static_cast<size_t>((lineEnd ? lineEnd + 1 : end) - buffer);
    if (lineEnd && !straddles) {
      text = reinterpret_cast<const char*>(start);
      length = pieceLength;
      return true;
    }
    keepPiece(start, pieceLength, kept);
    straddles = true;
    if (lineEnd) break;
  }
  text = sideLine ? reinterpret_cast<const char*>(sideLine) : "";
  length = kept;
  // A line that the end of the file cuts short is still a line, unless
  // nothing of it came but CRs.
  if (kept == 0 && ended) {
    marks |= FailMark;
    text = "";
    return false;
  }
  return true;
}

int TextStream::keepLine(const char* text, size_t length, char* line, int capacity) const {
  size_t take = capacity > 0 ? static_cast<size_t>(capacity - 1) : 0;
  take = textLength(text, length < take ? length : take);
  std::memcpy(line, text, take);
  if (capacity > 0) line[take] = '\0';
  return static_cast<int>(take);
}

int TextStream::readLine(char* line, int capacity) {
  const char* text = nullptr;
  size_t length = 0;
  if (!nextLine(text, length)) {
    if (capacity > 0) line[0] = '\0';
    return -1;
  }
  return keepLine(text, length, line, capacity);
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

long TextStream::skipUntil(char delimiter) {
  long lineEnds = 0;
  for (;;) {
    if (readPos == readEnd && !refill()) {
      marks |= EofMark;
      return lineEnds;
    }
    const unsigned char* start = buffer + readPos;
    const unsigned char* end = buffer + readEnd;
    auto* found = static_cast<const unsigned char*>(
        std::memchr(start, static_cast<unsigned char>(delimiter), static_cast<size_t>(end - start)));
    const unsigned char* stop = found ? found : end;
    for (const unsigned char* p = start;
         (p = static_cast<const unsigned char*>(std::memchr(p, '\n', static_cast<size_t>(stop - p)))); ++p)
      ++lineEnds;
    readPos = static_cast<size_t>(stop - buffer);
    if (found) return lineEnds;
  }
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

void openStream(TextStream& stream, const char* name, OpenMode mode) { stream.open(name, mode); }

bool streamFailed(const TextStream& stream) { return !streamGood(stream); }
