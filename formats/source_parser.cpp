#include "formats/source_parser.h"

#include <cstring>

#include "formats/tag_split.h"
#include "formats/tagged_format.h"
#include "formats/tagged_reader.h"
#include "record/char_class.h"
#include "record/cut_report.h"
#include "record/record.h"

namespace {
constexpr int sourceLimit = sourceSize - 1;
constexpr int yearLimit = yearSize - 1;
constexpr int volumeLimit = volumeSize - 1;
constexpr int pagesLimit = pagesSize - 1;
constexpr int keywordsLimit = keywordsSize - 1;

bool atFullStop(unsigned char c) { return c == '.'; }
bool atSemicolon(unsigned char c) { return c == ';'; }
bool atNonDigit(unsigned char c) { return !isDigit(c); }
bool atSpace(unsigned char c) { return c == ' '; }
bool atColon(unsigned char c) { return c == ':'; }
bool atFullStopOrSpace(unsigned char c) { return c == '.' || c == ' '; }

// Each hyphen is looked at once: it becomes a space next to lower case
// (the character before it, or the second after it), otherwise it goes; the
// character that moves into a deleted hyphen's place is not looked at.
void applyHyphenRule(char* text) {
  char* out = text;
  for (char* in = text; *in;) {
    if (*in != '-') {
      *out++ = *in++;
      continue;
    }
    bool lowerBefore = out > text && isLower(static_cast<unsigned char>(out[-1]));
    bool lowerAfter = in[1] != '\0' && isLower(static_cast<unsigned char>(in[2]));
    ++in;
    if (lowerBefore || lowerAfter) {
      *out++ = ' ';
    } else if (*in) {
      *out++ = *in++;
    }
  }
  *out = '\0';
}

int skipBlanks(const char* line, int position) {
  while (isBlank(static_cast<unsigned char>(line[position]))) ++position;
  return position;
}

// The next character c at or after position, or the end of the line.
int moveTo(const char* line, int position, char c) {
  const char* found = std::strchr(line + position, c);
  return found ? static_cast<int>(found - line) : position + static_cast<int>(std::strlen(line + position));
}

int stepForward(const char* line, int position) { return line[position] ? position + 1 : position; }

// Copies as copyBounded does; a copy stopped by the limit, before the end
// of the line and its stop character, is a cut of that kind.
int takeBounded(char* field, int limit, const char* text, bool (*stopsAt)(unsigned char c), CutKind kind) {
  int taken = copyBounded(field, limit, text, stopsAt);
  if (unsigned char next = static_cast<unsigned char>(text[taken]); next != '\0' && !stopsAt(next))
    noteCut(kind, limit);
  return taken;
}

// A MEDLINE journal name runs to the year, the first digit outside a group
// in parentheses that closes on the line before the volume's semicolon:
// "Spine (Phila Pa 1976). 2019".
int medlineSourceEnd(const char* text) {
  int i = 0;
  for (; text[i] != '\0' && !isDigit(static_cast<unsigned char>(text[i])); ++i) {
    const char* close = text[i] == '(' ? std::strpbrk(text + i, ");") : nullptr;
    if (close && *close == ')') i = static_cast<int>(close - text);
  }
  return i;
}

// Source up to its end marker; false when a MEDLINE line ends before any
// digit, which leaves nothing more to parse.
bool takeSource(const char* line, int& position, TaggedStyle style) {
  char* source = reference.source;
  switch (style) {
    case TaggedStyle::Brs:
    case TaggedStyle::Eric:
    case TaggedStyle::PsycLit: {
      char marker = style == TaggedStyle::Brs ? '.' : ';';
      source[0] = '\0';
      position += takeBounded(source, sourceLimit, line + position, marker == '.' ? atFullStop : atSemicolon, CutKind::Source);
      if (line[position] == marker) ++position;
      applyHyphenRule(source);
      position = skipBlanks(line, position);
      return true;
    }
    case TaggedStyle::Medline: {
      int end = medlineSourceEnd(line + position);
      // A year at once leaves the source as it was.
      if (end == 0 && line[position] != '\0') return true;
      // No zero byte stands before the end of the name.
      int count = 0;
      copyBoundedSpan(source, count, sourceLimit, line + position, static_cast<size_t>(end));
      if (count < end) noteCut(CutKind::Source, sourceLimit);
      position += count;
      if (line[position] == '\0') return false;
      // The last character taken is normally the blank before the year.
      source[count - 1] = '\0';
      return true;
    }
  }
  return false;
}

int takeVolume(char* line, int position, TaggedStyle style) {
  switch (style) {
    case TaggedStyle::Brs: position = moveTo(line, position, '.'); break;
    case TaggedStyle::Eric: position = moveTo(line, position, 'v'); break;
    case TaggedStyle::Medline: position = moveTo(line, position, ';'); break;
    case TaggedStyle::PsycLit:
      // No "Vol": the volume is whatever follows where the year ended.
      if (const char* vol = std::strstr(line + position, "Vol")) position = static_cast<int>(vol - line) + 3;
      break;
  }
  position = skipBlanks(line, stepForward(line, position));
  char* volume = reference.volume;
  switch (style) {
    case TaggedStyle::Brs: position += takeBounded(volume, volumeLimit, line + position, atFullStop, CutKind::Volume); break;
    case TaggedStyle::Medline: position += takeBounded(volume, volumeLimit, line + position, atColon, CutKind::Volume); break;
    case TaggedStyle::Eric:
    case TaggedStyle::PsycLit: position += takeBounded(volume, volumeLimit, line + position, atSpace, CutKind::Volume); break;
  }
  // ERIC's issue follows as n2 and is held as (2).
  if (style == TaggedStyle::Eric && line[position] != '\0' && line[position + 1] == 'n') {
    ++position;
    line[position] = '(';
    position += takeBounded(volume, volumeLimit, line + position, atSpace, CutKind::Volume);
    if (std::strlen(volume) < static_cast<size_t>(volumeLimit))
      std::strcat(volume, ")");
    else
      noteCut(CutKind::Volume, volumeLimit);
  }
  return position;
}

int takePages(const char* line, int position, TaggedStyle style) {
  position = stepForward(line, position);
  if (style == TaggedStyle::Brs || style == TaggedStyle::Eric) {
    while (isBlank(static_cast<unsigned char>(line[position])) || line[position] == 'P' || line[position] == 'p')
      ++position;
  }
  position = skipBlanks(line, position);
  return position + takeBounded(reference.pages, pagesLimit, line + position, atFullStopOrSpace, CutKind::Pages);
}

int takeYear(const char* line, int position) { return position + copyBounded(reference.year, yearLimit, line + position, atNonDigit); }
}  // namespace

int parseSource(char* line) {
  TaggedStyle style = taggedStyle();
  int position = textStart(line);
  if (!takeSource(line, position, style)) return SourceCode;
  if (style != TaggedStyle::Eric && reference.year[0] == '\0') position = takeYear(line, position);
  if (reference.volume[0] == '\0') position = takeVolume(line, position, style);
  if (reference.pages[0] == '\0') position = takePages(line, position, style);
  if (style == TaggedStyle::Eric && reference.year[0] == '\0') {
    while (line[position] && !isDigit(static_cast<unsigned char>(line[position]))) ++position;
    position = takeYear(line, position);
  }
  if (style == TaggedStyle::Brs && std::strstr(line + position, "(Review)") &&
      grownLengths.keywords + 8 < keywordsLimit) {
    std::memcpy(reference.keywords + grownLengths.keywords, "Review; ", 9);
    grownLengths.keywords += 8;
  }
  return SourceCode;
}
