#include "shell/help_viewer.h"

#include <cstring>
#include <new>

#include "platform/program_dir.h"
#include "platform/paths.h"
#include "platform/text_stream.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/str_edit.h"

namespace {
// A topic line is read in pieces of at most this many characters.
constexpr int pieceLength = 58;
constexpr int maxTopicLines = 150;
constexpr int textRows = 18;  // rows 5 to 22
constexpr int topicMarker = 7;

int plainAttr() { return colors.lightGray * 16 + colors.black; }
int emphasisAttr() { return colors.lightGray * 16 + colors.blue + 8; }
}  // namespace

void drawHelpLine(const char* line, int row) {
  bool emphasis = false;
  int written = 0;
  for (const char* p = line; *p && *p != '\r' && *p != '\n' && written < 48; ++p) {
    if (*p == '|') {
      emphasis = !emphasis;
      continue;
    }
    putCharRun(row, 4 + written++, static_cast<unsigned char>(*p), emphasis ? emphasisAttr() : plainAttr(),
               1);
  }
}

namespace {
// The characters taken from the help file (CRs not counted) since the topic
// was first looked for.
long helpRead = 0;

// The next piece of the help file into line (pieceLength + 1 bytes). A line
// of exactly pieceLength characters leaves its line end for the next piece,
// which comes out empty. -1 at the end of the file, with the stream failed;
// a last line without a line end is still read whole and leaves it good.
// Past helpFileLimit the file counts as ended, and nothing more is taken.
int readPiece(char* line) {
  int length = 0;
  while (length < pieceLength) {
    bool withinLimit = helpRead < helpFileLimit;
    int c = withinLimit ? helpStream.peek() : -1;
    if (c < 0) {
      if (length > 0) break;
      if (withinLimit) helpStream.get();  // marks the end
      line[0] = '\0';
      return -1;
    }
    helpStream.get();
    ++helpRead;
    if (c == '\n') break;
    line[length++] = static_cast<char>(c);
  }
  line[length] = '\0';
  return length;
}

struct Topic {
  char* lines[maxTopicLines];
  int last;  // -1 for an empty topic
  int top;   // the line on row 5
};

// Reads the topic of the context from the start of the open help file.
// False when the file has no such topic (within helpFileLimit).
bool collectTopic(int helpContext, Topic& topic) {
  helpRead = 0;
  char line[pieceLength + 1];
  const char header[3] = {topicMarker, static_cast<char>(helpContext & 0xFF), '\0'};
  do {
    if (readPiece(line) < 0) return false;
  } while (std::strncmp(line, header, 2) != 0);
  strDelete(line, 0, 2);
  topic.last = -1;
  // Lines past the limit are not shown; a line that cannot be had ends the topic there.
  while (line[0] != topicMarker && line[0] != '\0' && streamGood(helpStream) &&
         topic.last + 1 < maxTopicLines) {
    char* copy = new (std::nothrow) char[std::strlen(line) + 1];
    if (!copy) break;
    std::strcpy(copy, line);
    topic.lines[++topic.last] = copy;
    readPiece(line);
  }
  topic.top = 0;
  return true;
}

void redrawTopic(const Topic& topic, bool clear) {
  if (clear) scrollWindowUp(5, 3, 22, 50, 0, plainAttr());
  for (int i = 0; i < textRows && topic.top + i <= topic.last; ++i)
    drawHelpLine(topic.lines[topic.top + i], 5 + i);
}

// A click on the key-hint line stands for the key under it.
int hintKeyAt(int column) {
  if (column == 5) return KeyUp;
  if (column == 6) return KeyDown;
  if (column >= 10 && column <= 13) return KeyPgUp;
  if (column >= 15 && column <= 18) return KeyPgDn;
  if (column >= 22 && column <= 25) return KeyHome;
  if (column >= 27 && column <= 29) return KeyEnd;
  if (column >= 40 && column <= 47) return KeyEsc;
  return 0;
}

// The right button closes the viewer; the left one counts only on the hint line.
int hintClick(void*) {
  if (mouse.buttons == 2) return KeyEsc;
  if (mouse.buttons == 1 && mouseRow() == 23) return hintKeyAt(mouseColumn());
  return 0;
}

// The next key, or the key a click stands for. The pointer shows while
// the viewer waits.
int nextKey() {
  showPointer();
  int key = waitKeyOrClick(hintClick, nullptr);
  hidePointer();
  return key;
}

void scrollTopic(Topic& topic, int key) {
  const int lastTop = topic.last - (textRows - 1);
  switch (key) {
    case KeyUp:
      if (topic.top <= 0) return;
      scrollWindowDown(5, 3, 22, 50, 1, plainAttr());
      drawHelpLine(topic.lines[--topic.top], 5);
      return;
    case KeyDown:
      if (topic.top >= lastTop) return;
      scrollWindowUp(5, 3, 22, 50, 1, plainAttr());
      ++topic.top;
      drawHelpLine(topic.lines[topic.top + textRows - 1], 22);
      return;
    case KeyPgUp:
      if (topic.top <= 0) return;
      topic.top = topic.top > textRows - 1 ? topic.top - (textRows - 1) : 0;
      break;
    case KeyPgDn:
      // Pages on while the last line is not on row 5 yet.
      if (topic.top + textRows - 2 >= topic.last) return;
      topic.top += textRows - 1;
      break;
    case KeyHome:
      topic.top = 0;
      break;
    case KeyEnd:
      topic.top = lastTop > 0 ? lastTop : 0;
      break;
    default:
      return;
  }
  redrawTopic(topic, true);
}
}  // namespace

bool runHelpViewer(int helpContext) {
  Topic topic;
  // Not found: only a file that goes on past the limit is too large.
  if (!collectTopic(helpContext, topic)) return helpRead < helpFileLimit || helpStream.peek() < 0;
  redrawTopic(topic, false);
  mouse.pending = 0;
  for (int key = nextKey(); key != KeyEsc; key = nextKey()) scrollTopic(topic, key);
  for (int i = 0; i <= topic.last; ++i) delete[] topic.lines[i];
  return true;
}

namespace {
constexpr int savedBytes = 49 * 21 * 2;  // columns 3 to 51, rows 4 to 24

void drawWindow() {
  const int hintAttr = colors.cyan * 16 + colors.lightGray + 8;
  scrollWindowUp(4, 3, 23, 50, 0, plainAttr());
  for (int row = 5; row <= 24; ++row) putCharRun(row, 51, ' ', 0, 1);
  putCharRun(24, 4, 223, colors.cyan * 16 + colors.black, 48);
  putCharRun(4, 3, 205, emphasisAttr(), 17);
  putText(4, 20, " Nuvoro Help ", emphasisAttr());
  putCharRun(4, 33, 205, emphasisAttr(), 18);
  putCharRun(23, 4, ' ', hintAttr, 46);
  putText(23, 5, "\x18\x19   PgUp/PgDn   Home/End", hintAttr);
  putKeyHint(23, 40, "Esc", "=Exit");
  setCursor(23, 48);
}

// The installed help file, in the data directory at its place relative to
// the program's directory, so that an unpacked or moved tree reads its own
// copy. False when the program's directory is unknown or the path too long.
bool installedHelpPath(char* name) {
  static PathParts parts;
  splitPath(programPath, parts);
  size_t length = std::strlen(parts.directory);
  if (length == 0 || length + sizeof NUVORO_HELP_DIR > sizeof parts.directory) return false;
  std::strcpy(parts.directory + length, NUVORO_HELP_DIR);
  std::strcpy(parts.name, "Nuvoro");
  std::strcpy(parts.extension, ".Hlp");
  return joinPath(parts, name, pathSize);
}
}  // namespace

void showHelp(int helpContext) {
  hidePointer();
  int row = cursorRow();
  int column = cursorColumn();
  uint8_t* saved = new (std::nothrow) uint8_t[savedBytes];
  if (!saved) {
    showPointer();
    return;
  }
  saveRect(4, 3, 24, 51, saved);
  drawWindow();
  // Room for the whole directory of the program, wherever it is installed.
  char fileName[pathSize];
  if (installedHelpPath(fileName)) openStream(helpStream, fileName, OpenMode::ReadExisting);
  if (!helpStream.isOpen()) {
    std::strcpy(fileName, "Nuvoro.Hlp");
    openStream(helpStream, fileName, OpenMode::ReadExisting);
  }
  if (!streamGood(helpStream)) {
    moveToProgramDir(fileName, sizeof fileName);
    openStream(helpStream, fileName, OpenMode::ReadExisting);
  }
  if (!streamGood(helpStream)) {
    putTextClipped(16, 4, fileName, plainAttr(), 47);
    putText(17, 4, "not found.  Press any key to continue.", emphasisAttr());
    setCursor(17, 42);
    waitKeyOrClick();
  } else if (!runHelpViewer(helpContext)) {
    putTextClipped(16, 4, fileName, plainAttr(), 47);
    putText(17, 4, "Help file too large.  Press any key.", emphasisAttr());
    setCursor(17, 40);
    waitKeyOrClick();
  }
  setCursor(row, column);
  restoreRect(4, 3, 24, 51, saved);
  delete[] saved;
  if (helpStream.isOpen()) helpStream.close();
  showPointer();
}
