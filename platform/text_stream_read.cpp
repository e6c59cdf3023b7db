#include "platform/text_stream.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// The reading side of the stream: the buffer loads (byte-order marks, the
// decoder, Ctrl+Z, CR line ends) and what the readers take from them:
// characters, lines in place, delimited text.

namespace {
constexpr unsigned char ctrlZ = 26;
}  // namespace

// Pulls readEnd back to the first Ctrl+Z at or after from: with "ab", Ctrl+Z, "cd" loaded at 0,
// readEnd goes from 5 to 2. Setting endSeen also stops the loading loop in start().
void TextStream::endAtCtrlZ(size_t from) {
  if (void* stop = std::memchr(buffer + from, ctrlZ, readEnd - from)) {
    readEnd = static_cast<size_t>(static_cast<unsigned char*>(stop) - buffer);
    endSeen = true;
  }
}

// Turns each CR that ends a line into LF, in place, so the readers need to know only LF. A pair
// can be split between loads: "a CR" then "LF b" becomes "a LF" then "CR b", and the readers drop
// that CR, which leaves one line end instead of two.
void TextStream::markCrLineEnds(size_t from) {
  // An empty load leaves crBeforeChunk as it was, so a pair split around it is still recognised.
  if (from == readEnd) return;
  // Noted before the loop, which overwrites a CR in the last place with LF.
  bool endsWithCr = buffer[readEnd - 1] == '\r';
  size_t scan = from;
  // The step past this byte matters: the loop would otherwise turn the new CR back into LF.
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

bool TextStream::readInPlace() {
  unsigned char* at = buffer + readEnd;
  size_t room = sizeof buffer - readEnd;
  size_t cut = 0;
  if (!takeCutCharacter(decoder, at, room, cut)) return false;
  size_t got = 0;
  readSource(at + cut, room - cut, got);
  readEnd += keepValidPrefix(decoder, at, cut + got);
  return true;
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
      if (decodesInPlace(decoder)) {
        // What follows a valid run waits for the next load, as any text does.
        if (!readInPlace() || readEnd > from) break;
      } else if (readSource(space, room, got)) {
        decoderFilled(decoder, got);
      }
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
  // Only an incomplete mark counts: EF BB asks for more bytes, while EF 41 or a whole FF FE does
  // not. Length 0 matches too, which gets the first read going.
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
  guessedWindows1252 = false;
  if (encoding == TextEncoding::Bytes && guessEncoding) {
    while (readEnd < sizeof buffer && readSource(buffer + readEnd, sizeof buffer - readEnd, got)) readEnd += got;
    const void* ctrlZ = std::memchr(buffer + mark, 26, readEnd - mark);
    size_t looked = ctrlZ ? static_cast<size_t>(static_cast<const unsigned char*>(ctrlZ) - buffer) : readEnd;
    guessedWindows1252 = !isUtf8(buffer + mark, looked - mark, !ctrlZ && !sourceEnded);
    // Nothing after a Ctrl+Z is text: it is not decoded either.
    if (ctrlZ) {
      readEnd = looked + 1;
      sourceEnded = true;
    }
    encoding = guessedWindows1252 ? TextEncoding::Cp1252 : TextEncoding::Utf8;
  }
  readPos = mark;
  if (encoding != TextEncoding::Bytes) {
    decoder = openDecoder(encoding);
    if (!decoder) {
      setFailure(ENOMEM);
      marks |= HardMark;
      endSeen = true;
      return false;
    }
    if (decodesInPlace(decoder)) {
      readEnd = mark + keepValidPrefix(decoder, buffer + mark, readEnd - mark);
    } else {
      size_t room = 0;
      std::memcpy(decoderSpace(decoder, room), buffer + mark, readEnd - mark);
      decoderFilled(decoder, readEnd - mark);
      readPos = readEnd = 0;
    }
  }
  endAtCtrlZ(readPos);
  // The kind of line ends is known once a LF has come, or the first 64 KiB
  // have been read without one.
  while (!endSeen && readEnd < sizeof buffer && !std::memchr(buffer, '\n', readEnd) && fetch()) {
  }
  crLineEnds = !std::memchr(buffer, '\n', readEnd) && std::memchr(buffer, '\r', readEnd);
  if (crLineEnds) markCrLineEnds(readPos);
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
  length = readEnd;
  return buffer;
}

// The outer loop goes round again when a load held nothing but CRs. The end sets FailMark here,
// whereas peek() sets EofMark alone.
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

// Closes the gaps left by CRs from cr on and returns the length counted from readPos, so readPos
// must still be at the start of the piece. "ab CR cd CR e" becomes "abcde", length 5.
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
    // Grown in place where it can be: a line of a gigabyte is not held twice.
    auto* grown = static_cast<unsigned char*>(std::realloc(sideLine, size));
    if (!grown) {
      lostLine = true;
      return;
    }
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
    zeroInLine = zeroInLine || holdsControl(start, start + pieceLength);
    readPos = static_cast<size_t>((lineEnd ? lineEnd + 1 : end) - buffer);
    if (lineEnd && !straddles) {
      text = reinterpret_cast<const char*>(start);
      length = pieceLength;
      if (zeroInLine && droppingControls) length = dropLineControls(start, length);
      return true;
    }
    keepPiece(start, pieceLength, kept);
    straddles = true;
    if (lineEnd) break;
  }
  if (zeroInLine && droppingControls) kept = dropLineControls(sideLine, kept);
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

size_t TextStream::dropLineControls(unsigned char* line, size_t length) {
  size_t kept = dropControls(reinterpret_cast<char*>(line), length);
  droppedControls += length - kept;
  return kept;
}

// Stores at most capacity - 1 bytes and a zero, so a capacity of 10 keeps 9. With capacity 0 or
// less nothing is written.
int TextStream::keepLine(const char* text, size_t length, char* line, int capacity) const {
  size_t take = capacity > 0 ? static_cast<size_t>(capacity - 1) : 0;
  take = textLength(text, length < take ? length : take);
  std::memcpy(line, text, take);
  if (capacity > 0) line[take] = '\0';
  return static_cast<int>(take);
}

// The whole line is consumed even when only its beginning fits. An empty line gives 0, the end of
// the data -1.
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
    size_t span = static_cast<size_t>(findEitherByte(start, start + limit, static_cast<unsigned char>(delimiter), '\r') - start);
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

// Counts the LFs passed over and leaves the delimiter unread, so a delimiter of LF is not counted
// itself.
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

size_t TextStream::readChunk(char* data, size_t room) {
  size_t kept = 0;
  while (kept == 0 && room > 0) {
    if (readPos == readEnd && !refill()) {
      marks |= EofMark;
      return 0;
    }
    const unsigned char* start = buffer + readPos;
    size_t span = readEnd - readPos < room ? readEnd - readPos : room;
    // A run up to each CR at a time: the CRs stay behind.
    for (size_t at = 0; at < span;) {
      const void* cr = std::memchr(start + at, '\r', span - at);
      size_t end = cr ? static_cast<size_t>(static_cast<const unsigned char*>(cr) - start) : span;
      std::memcpy(data + kept, start + at, end - at);
      kept += end - at;
      at = cr ? end + 1 : end;
    }
    readPos += span;
  }
  return kept;
}
