#pragma once
// The program's text-mode file streams: what the DOS run-time library gave
// the engine and the help viewer. Text mode: writing stores each line end as
// CR LF; reading drops every CR, and byte 26 (Ctrl+Z) ends the file.
//
// What reading delivers: a UTF-8 byte-order mark at the very start is
// skipped; a file that starts with a UTF-16 byte-order mark, and any input
// with an input encoding set, arrives as UTF-8. A file whose first 64 KiB
// (up to a Ctrl+Z) hold a CR and no LF has CR line ends: there CR, LF and
// CR LF each end a line.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/byte_scan.h"
#include "platform/paths.h"
#include "platform/text_decoder.h"

enum class OpenMode : uint8_t {
  ReadExisting,        // read; the file must exist
  WriteCreateOrEmpty,  // write; create the file or empty it
  WriteExclusive,      // write; create it, fail when it exists
  WriteAppend,         // write; create it if missing, keep the content, add at its end
};

// The state marks. The three failure marks make a stream fail; the
// end-of-file mark alone does not.
enum StreamMark : uint8_t {
  FailMark = 1,  // an operation failed: a read that obtained nothing, closing what is not open
  BadMark = 2,   // the stream is unusable: an open or a write that failed
  HardMark = 4,  // a read the system refused; survives resetToEndOfFile
  EofMark = 8,
};
constexpr uint8_t failureMarks = FailMark | BadMark | HardMark;

constexpr size_t streamBufferSize = 64 * 1024;

class TextStream {
 public:
  bool isOpen() const { return descriptor >= 0; }
  uint8_t state() const { return marks; }

  // Opens on a file; the result shows in the state. Opening a stream that
  // is already open fails it and leaves the open file alone.
  void open(const char* name, OpenMode mode);
  // Standard input (reading) or standard output (writing), text mode.
  void openStandard(bool forWriting);
  // Writes out what is buffered, then closes: success clears the state;
  // closing a stream that is not open sets the failed-operation mark.
  void close();
  // Writes out what is buffered; a refused write sets the bad mark.
  void flush();
  // Clears the failed-operation and bad marks, keeps a hard failure, and
  // leaves the end-of-file mark set.
  void resetToEndOfFile();

  // The encoding that the next open for reading converts from: "utf-8",
  // "latin1", "cp1252" or "cp437"; null or "" passes bytes unchanged. False,
  // and the setting kept, for any other name.
  bool setInputEncoding(const char* name);
  // With no input encoding set, the next opens for reading look at the
  // first 64 KiB: text that is not UTF-8 there is read as Windows-1252,
  // and in UTF-8 text a sequence that stands for no character becomes
  // U+FFFD. For outputs that are UTF-8 by definition.
  void setEncodingGuess(bool on) { guessEncoding = on; }
  // What the guess found of the input being read: no UTF-8, and how many
  // sequences became U+FFFD so far.
  bool readAsWindows1252() const { return guessedWindows1252; }
  // Once the first read is done: what reading delivers is UTF-8 made by the
  // stream (from UTF-16, a set encoding, or the guess), whatever encoding the
  // file's own text may declare.
  bool deliversUtf8() const { return decoder != nullptr; }
  size_t replacedSequences() const { return replacedCount(decoder); }
  // The text still to be read as the reads will deliver it (CRs not yet
  // dropped), up to the buffer's 64 KiB, read ahead without taking any of
  // it; length gets its size (0 at the end, or for a stream not reading).
  const unsigned char* lookAhead(size_t& length);
  // Asked before each further buffer of input (64 KiB at most) is read, and
  // every 100 ms while a pipe keeps the reader waiting, so that a run can be
  // stopped where no reference ends: true ends the input there, as its end
  // would. Null asks nothing.
  void setReadHook(bool (*hook)()) { readHook = hook; }

  // The next character, or -1 at the end (end-of-file and failed-operation
  // marks).
  int get() {
    while (readPos < readEnd) {
      unsigned char c = buffer[readPos++];
      if (c != '\r') return c;
    }
    return getSlow();
  }
  // The next character without taking it, or -1 at the end (no marks).
  int peek();
  // Reads one line and its line end. Keeps at most capacity - 1 characters
  // in line, zero-terminated, and skips the rest of a longer line; a zero
  // byte in the line ends what is kept, as it ends any string. Returns
  // the number of characters kept, or -1 when the end of the file came with
  // nothing read (failed-operation mark). An empty line gives 0 and does not
  // fail; a last line without a line end is a line like any other.
  int readLine(char* line, int capacity);
  // The next line in place, of any length: text points at its first
  // character, length counts its characters without the line end, every CR
  // dropped; a zero byte is a character like any other, unless control
  // characters are dropped (setDropControls). Valid until the
  // next read. Only a line that straddles two buffer loads is copied, into
  // a side buffer that grows as needed. False, with text empty, when the
  // end of the file came with nothing read (failed-operation mark).
  bool nextLine(const char*& text, size_t& length) {
    // Nearly every line is whole in the buffer, holds no control character
    // and ends with LF or CR LF.
    if (readPos < readEnd) {
      const unsigned char* start = buffer + readPos;
      const unsigned char* limit = buffer + readEnd;
      const unsigned char* stop = findLineStop(start, limit);
      size_t ending = stop == limit ? 0 : *stop == '\n' ? 1 : *stop == '\r' && stop + 1 < limit && stop[1] == '\n' ? 2 : 0;
      if (ending > 0) {
        zeroInLine = false;
        text = reinterpret_cast<const char*>(start);
        length = static_cast<size_t>(stop - start);
        readPos = static_cast<size_t>(stop - buffer) + ending;
        return true;
      }
    }
    return nextLineSlow(text, length);
  }
  // What readLine keeps of a line that nextLine gave: at most capacity - 1
  // characters, up to a zero byte, zero-terminated. Returns the number kept.
  int keepLine(const char* text, size_t length, char* line, int capacity) const;
  // The length of the first length characters of such a line as a string:
  // up to its first zero byte.
  size_t textLength(const char* text, size_t length) const {
    const void* zero = zeroInLine ? std::memchr(text, '\0', length) : nullptr;
    return zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : length;
  }
  // Reads at most capacity - 1 characters into text, zero-terminated,
  // stopping before the delimiter (left unread) or at the end. Returns the
  // number read, or -1 when the end came with nothing read (failed-operation
  // mark). Line ends are read like any other character.
  int readUntil(char* text, int capacity, char delimiter);
  // Moves past everything before the delimiter (left unread), or to the
  // end, copying nothing. Returns the line ends passed.
  long skipUntil(char delimiter);
  // Moves up to room characters of what is still to be read into data,
  // every CR dropped, loading the next buffer when none is left: the way a
  // parser that wants blocks of input takes it. Returns the number moved;
  // 0 only at the end (end-of-file mark).
  size_t readChunk(char* data, size_t room);

  // Writes text; each '\n' is stored as CR LF. Nothing is written once the
  // stream has failed.
  void write(const char* text, size_t length);
  void writeText(const char* text);
  // Writes text as it stands, its line ends already CR LF: one copy a
  // buffer load, no byte looked at.
  void writeAsIs(const char* text, size_t length);
  // For a writer that builds its text in the buffer itself, its line ends
  // CR LF already: the free room at the buffer's end (the buffer written
  // out first when it is full), and then how much of it the writer filled.
  // What is put there once the stream has failed is dropped.
  char* writeRoom(size_t& room);
  void wroteInRoom(size_t length);
  void put(char c) {
    if (c != '\n' && writeEnd < streamBufferSize && marks == 0 && writing) {
      buffer[writeEnd++] = static_cast<unsigned char>(c);
      return;
    }
    write(&c, 1);
  }

  // The open file still has a name: false once it was deleted (or the
  // directory it was in) while open, when what was written is nowhere.
  bool stillNamed() const;

  // From the next line on, nextLine takes the control characters of text
  // (isDroppedControl: C0 but TAB, a zero byte among them) out of the lines
  // it gives; takeDroppedControls tells how many went since it was last asked.
  void setDropControls(bool on) { droppingControls = on; }
  size_t takeDroppedControls() {
    size_t dropped = droppedControls;
    droppedControls = 0;
    return dropped;
  }

  // Since the stream was opened, a line was longer than the memory to hold
  // it: a piece of it is missing.
  bool lineLost() const { return lostLine; }

  // The system's reason for the last failure, for messages ("" when none).
  const char* errorText() const;
  // The last open failed because the user ended its wait for a FIFO's other
  // end: the file is there, and no other place is to be tried for it.
  bool openCancelled() const;

  ~TextStream();

 private:
  int getSlow();
  // A line with a CR of its own or a control character, or one that
  // straddles buffer loads.
  bool nextLineSlow(const char*& text, size_t& length);
  bool refill();
  // False when the input is to end instead: an ending signal, or the read
  // hook asked while waiting.
  bool awaitInput();
  bool readable() const;
  // The first fill: byte-order marks, the decoder, the kind of line ends.
  bool start();
  // Appends at readEnd what one read brings; false when nothing came.
  bool fetch();
  // One read of UTF-8 into the buffer, after a character the last read cut;
  // false when that character does not fit before the buffer's end.
  bool readInPlace();
  // One system read into data; false at the end of the file or a failure.
  bool readSource(unsigned char* data, size_t room, size_t& got);
  void endAtCtrlZ(size_t from);
  // In a file with CR line ends, turns the CRs appended from here on into
  // line ends; the LF of a CR LF is dropped instead.
  void markCrLineEnds(size_t from);
  void resetReading();
  // Drops the CRs of the line at [readPos, end), the first of them at cr;
  // returns its new length.
  size_t dropLineCrs(unsigned char* cr, unsigned char* end);
  // Appends a piece of a line that straddles buffer loads to the side
  // buffer; a piece that finds no memory is dropped, and lineLost tells.
  void keepPiece(const unsigned char* piece, size_t length, size_t& kept);
  // Drops the control characters of a line given by nextLine; its new length.
  size_t dropLineControls(unsigned char* line, size_t length);
  // Writes the buffer out; a refused write leaves its rest in the buffer.
  bool writeOut();
  void setFailure(int error);

  int descriptor = -1;
  bool writing = false;
  bool standard = false;  // standard input or output: not closed by close()
  bool mayWait = false;   // a pipe or a device: a read may wait for its writer
  bool endSeen = false;   // no more text: the file ended, or a Ctrl+Z was read
  bool sourceEnded = false;  // the system has no more bytes (the decoder may still hold some)
  bool started = false;      // the first fill has been made
  bool crLineEnds = false;
  bool crBeforeChunk = false;  // the last byte appended was a CR of a CR-line-end file
  bool (*readHook)() = nullptr;
  TextEncoding inputEncoding = TextEncoding::Bytes;
  TextDecoder* decoder = nullptr;
  bool guessEncoding = false;
  bool guessedWindows1252 = false;
  bool droppingControls = false;
  bool lostLine = false;
  size_t droppedControls = 0;
  bool zeroInLine = false;  // the last line from nextLine holds a control character (a zero byte: lines are cut there)
  unsigned char* sideLine = nullptr;
  size_t sideSize = 0;
  uint8_t marks = 0;
  int lastError = 0;
  size_t readPos = 0;
  size_t readEnd = 0;
  size_t writeEnd = 0;
  char path[pathSize] = "";
  unsigned char buffer[streamBufferSize];
};

extern TextStream inputStream;
extern TextStream outputStream;
extern TextStream helpStream;

void openStream(TextStream& stream, const char* name, OpenMode mode);
// No failure mark set (the end-of-file mark alone does not count).
inline bool streamGood(const TextStream& stream) { return (stream.state() & failureMarks) == 0; }
bool streamFailed(const TextStream& stream);

// The seam through which tests make system calls fail: when installed, it is
// asked before each open, read and write on a stream and returns 0 to let
// the call run, or an errno value the call then fails with.
enum class StreamCall : uint8_t { Open, Read, Write };
using StreamFaultHook = int (*)(StreamCall call, const char* path);
void setStreamFaultHook(StreamFaultHook hook);

// Opening a FIFO waits for its other end. While a wait hook is set the wait
// is one the user can end: the hook is called about every 50 ms with the
// milliseconds it may wait for a key, and returns true when the user ended
// the wait (the open then fails, "Operation canceled"); once a wait is over,
// however it ended, it is called with -1. Without a hook the open simply waits.
using StreamWaitHook = bool (*)(int waitMs);
void setStreamWaitHook(StreamWaitHook hook);
