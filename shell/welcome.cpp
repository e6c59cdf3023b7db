/*
 * Paints the greeting screen from tables of text: a block-letter logo across a shaded band, a
 * greeting chosen by the hour, and two text panels divided by a line. drawWelcome clears the
 * screen and then draws in layers, so later steps may overwrite earlier ones. The hour is passed
 * in, and only showWelcome reads the clock, so the screen can be drawn for any time of day.
 */
#include "shell/welcome.h"

#include "platform/clock.h"
#include "ui/screen.h"

namespace {
// The logo spells the name in block characters: '#' a full block, '_' the
// lower half, '^' the upper half. On the band row a blank is the medium
// shade, so the letters stand in the band.
// clang-format off
const char* const logo[5] = {
    "##  ##  ##  ##  ##  ##  _####_  #####_  _####_",
    "###_##  ##  ##  ##  ##  ##  ##  ##  ##  ##  ##",
    "##^###  ##  ##  ##  ##  ##  ##  #####^  ##  ##",
    "##  ##  ##  ##  ^#__#^  ##  ##  ## ^#_  ##  ##",
    "##  ##  ^####^   ^##^   ^####^  ##  ##  ^####^",
};
// clang-format on
constexpr int logoColumn = 25;
// The logo starts at row 2, so the band runs behind its second line.
constexpr int bandRow = 3;

// The left panel: line 0 starts at column 8, the others at column 3. A '~'
// switches emphasis on and off.
const char* const leftPanel[16] = {
    "Nuvoro turns the references that",
    "you download from literature databases",
    "into files a reference manager imports.",
    "It reads MEDLINE and PubMed (.nbib),",
    "   ERIC, PsycLit, BRS/Colleague and",
    "   comma-delimited files, or detects",
    "which it is; it writes RIS, BibTeX, a",
    "table, comma-delimited lines or MEDLINE.",
    "",
    "Name the input and output files under",
    "~File~, choose both formats under",
    "~Conversion type~, then choose ~Go~.",
    "",
    "Keys or mouse: the first letter of a",
    "command runs it, ~F1~ explains the menu",
    "you are in, and ~Esc~ steps back.",
};

struct PlacedText {
  int row;
  int column;
  const char* text;
};

// Rows 10 and 24 are missing here because drawWelcome writes them itself in the bright colour.
// Texts must start right of the divider in column 43.
const PlacedText rightTexts[] = {
    {11, 47, "Converts database downloads"},       {12, 49, "for bibliographic programs"},
    {13, 52, "in colour or monochrome,"},          {14, 52, "by keyboard or mouse."},
    {16, 51, "Nothing is stored between"},         {17, 46, "runs, and no input file is ever"},
    {18, 46, "changed.  An existing output file"}, {19, 46, "is replaced or added to only when"},
    {20, 46, "you say so.  Start with /A or /G"},  {21, 46, "for the monochrome screen; press"},
    {22, 46, "F1 on any menu for its help."},      {23, 63, "Happy searching!"},
};
}  // namespace

const char* greetingForHour(int hour) {
  // The tests build on each other: 12 fails the first and passes the second, and anything from 18
  // on falls through to the evening.
  if (hour < 12) return "Good Morning";
  if (hour < 18) return "Good Afternoon";
  return "Good Evening";
}

namespace {
int logoCharacter(char c, bool onBand) {
  // The results are code page 437 block characters, not ASCII, and are drawn by number.
  switch (c) {
    case '#':
      return 219;
    case '_':
      return 220;
    case '^':
      return 223;
    default:
      return onBand ? 177 : ' ';
  }
}

void drawLogo() {
  int plain = colors.lightGray * 16 + colors.black;
  int band = colors.red * 16 + colors.black;
  for (int i = 0; i < 5; ++i) {
    int row = 2 + i;
    bool onBand = row == bandRow;
    // The band goes down before the letters, which then overwrite part of it. It is drawn from
    // column 1 to column 78.
    if (onBand) putCharRun(row, 1, 177, band, 78);
    for (int j = 0; logo[i][j]; ++j)
      putCharRun(row, logoColumn + j, logoCharacter(logo[i][j], onBand), onBand ? band : plain, 1);
  }
}

void putEmphasised(int row, int column, const char* text) {
  // Indexed by the emphasis flag: entry 0 is plain, entry 1 bright.
  int attr[2] = {colors.lightGray * 16 + colors.black, colors.lightGray * 16 + colors.blue + 8};
  bool emphasis = false;
  for (const char* p = text; *p; ++p) {
    if (*p == '~') {
      // A '~' only flips the flag and takes no cell: in "~File~, choose" the F lands in the
      // starting column and the comma four cells on. The flag starts off at every call, so
      // emphasis does not carry over to the next line.
      emphasis = !emphasis;
      continue;
    }
    // Without the cast a character above 127 would turn into a negative code where char is signed.
    putCharRun(row, column++, static_cast<unsigned char>(*p), attr[emphasis], 1);
  }
}
}  // namespace

void drawWelcome(int hour) {
  int plain = colors.lightGray * 16 + colors.black;
  int bright = colors.lightGray * 16 + colors.blue + 8;
  scrollWindowUp(1, 1, 25, 80, 0, plain);
  drawLogo();
  putText(7, 1, "                         Nuvoro:  A MEDLINE File Conversion Utility", plain);
  putText(4, 3, greetingForHour(hour), plain);
  putText(5, 3, "and Welcome to", plain);

  putCharRun(8, 1, 196, plain, 80);
  for (int row = 9; row <= 25; ++row) putCharRun(row, 43, 179, plain, 1);
  // Follows both lines, since it replaces their meeting point with a junction open downwards.
  putCharRun(8, 43, 194, plain, 1);

  // Sixteen lines fill rows 9 to 24. Adding a line to the panel means changing this count and the
  // array size, and there is only row 25 left.
  for (int i = 0; i < 16; ++i) putEmphasised(9 + i, i == 0 ? 8 : 3, leftPanel[i]);
  putText(9, 57, "Nu\xFAvo\xFAro", bright);
  // The name has 8 characters, columns 57 to 64, so the mark follows directly.
  putText(9, 65, "(tm)", plain);
  putText(10, 50, "Version " NUVORO_VERSION, bright);
  for (const PlacedText& t : rightTexts) putText(t.row, t.column, t.text, plain);
  putText(24, 46, "Press any key to continue", bright);
}

void showWelcome() { drawWelcome(readClock().hour); }
