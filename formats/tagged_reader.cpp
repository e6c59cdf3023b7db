#include "formats/tagged_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "formats/tagged_format.h"
#include "formats/readers.h"
#include "formats/source_parser.h"
#include "formats/tag_split.h"
#include "platform/text_stream.h"
#include "record/char_class.h"
#include "record/cut_report.h"
#include "record/full_record.h"
#include "record/record.h"
#include "settings/app_settings.h"

namespace {
// Lines of up to 999 characters; the ERIC and PsycLit author handler adds
// one more.
constexpr int lineCapacity = 1000;
constexpr int lineBufferSize = lineCapacity + 1;
constexpr int lineLimit = lineCapacity - 1;
constexpr int authorsLimit = authorsSize - 1;
constexpr int titleLimit = titleSize - 1;
// The tagged readers leave room for a last "; " below the keyword limit.
constexpr int keywordsAppendLimit = 997;


// Removes every character c from text in one pass; returns the length left.
int removeAll(char* text, char c) {
  char* out = text;
  for (const char* in = text; *in; ++in)
    if (*in != c) *out++ = *in;
  *out = '\0';
  return static_cast<int>(out - text);
}

void replaceAll(char* text, int length, char from, char to) {
  for (char* end = text + length; text < end; ++text)
    if (*text == from) *text = to;
}

// Appends the textLength characters of text to field, which holds length
// characters, while the field holds fewer than limit; a text that does not
// fit whole is a cut of that kind.
void appendBounded(char* field, int& length, int limit, const char* text, int textLength, CutKind kind) {
  if (copyBoundedSpan(field, length, limit, text, static_cast<size_t>(textLength)) < textLength) noteCut(kind, limit);
}

// ERIC and PsycLit names: "Smith,-John;" becomes "Smith J,". Returns the
// length of the names.
int cleanEricAuthors(char* text) {
  std::strcat(text, ";");
  if (char* others = std::strstr(text, " And-Others")) *others = '\0';
  // Given names become initials: a run of lower-case letters ending right
  // before a hyphen or a semicolon goes.
  char* out = text;
  for (char* in = text; *in;) {
    if (isLower(static_cast<unsigned char>(*in))) {
      char* runEnd = in;
      while (isLower(static_cast<unsigned char>(*runEnd))) ++runEnd;
      if (*runEnd != '-' && *runEnd != ';') {
        std::memmove(out, in, static_cast<size_t>(runEnd - in));
        out += runEnd - in;
      }
      in = runEnd;
    } else {
      *out++ = *in++;
    }
  }
  *out = '\0';
  out = text;
  char before = '\0';
  for (char* in = text; *in; ++in) {
    char c = *in;
    if (c == '-') {
      if (before == ',') *out++ = ' ';
    } else if (c != '.' && c != ',') {
      *out++ = c == ';' ? ',' : c;
    }
    before = c;
  }
  *out = '\0';
  return static_cast<int>(out - text);
}

// BRS/Colleague names: "Smith-J. Jones-M." becomes "Smith J,Jones M,".
// Returns their length.
int cleanBrsAuthors(char* text) {
  char* out = text;
  for (char* in = text; *in;) {
    if (*in == '.') {
      *out++ = ',';
      ++in;
      if (*in) ++in;
    } else {
      *out++ = *in++;
    }
  }
  *out = '\0';
  out = text;
  char before = '\0';
  for (char* in = text; *in; ++in) {
    char c = *in;
    if (c != '-')
      *out++ = c;
    else if (isLower(static_cast<unsigned char>(before)))
      *out++ = ' ';
    before = c;
  }
  *out = '\0';
  return static_cast<int>(out - text);
}

// BRS/Colleague keywords: single spaces, full stops as semicolons, no
// spaces or semicolons at the end. Returns their length.
int cleanBrsKeywords(char* text) {
  char* out = text;
  for (char* in = text; *in; ++in) {
    if (*in == ' ' && in[1] == ' ') continue;
    *out++ = *in == '.' ? ';' : *in;
  }
  while (out > text && (out[-1] == ' ' || out[-1] == ';')) --out;
  *out = '\0';
  return static_cast<int>(out - text);
}

using FieldHandler = int (*)(char* line, int length);
// The source has a way of its own: its lines are joined first.
const FieldHandler fieldHandlers[] = {addAuthors, addTitle, addKeywords};

// The first three characters decide, compared as one number: 0 for an empty
// tag, which matches no line (a line's first three characters are not zero).
uint32_t tagKey(const char* text) {
  auto byte = [text](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i])); };
  return text[0] == '\0' ? 0 : byte(0) | byte(1) << 8 | byte(2) << 16;
}

// The field a line's tag names, tested in the order of the tag set.
struct TagKeys {
  uint32_t author, title, keyword, altKeyword, source;
  // The first characters of the tags: most lines start with none of them.
  bool startsTag[256] = {};
  explicit TagKeys(const TagSet& tags)
      : author(tagKey(tags.authorTag)),
        title(tagKey(tags.titleTag)),
        keyword(tagKey(tags.keywordTag)),
        altKeyword(tagKey(tags.altKeywordTag)),
        source(tagKey(tags.sourceTag)) {
    for (const char* tag : {tags.authorTag, tags.titleTag, tags.keywordTag, tags.altKeywordTag, tags.sourceTag})
      startsTag[static_cast<unsigned char>(tag[0])] = tag[0] != '\0';
  }
  int fieldOf(const char* line, int length) const {
    if (length < 3 || !startsTag[static_cast<unsigned char>(line[0])]) return NoCode;
    uint32_t key = tagKey(line);
    if (key == author) return AuthorsCode;
    if (key == title) return TitleCode;
    if (key == keyword || key == altKeyword) return KeywordsCode;
    if (key == source) return SourceCode;
    return NoCode;
  }
};

// The length of a line as the handlers see it: at most 999 characters, up
// to a zero byte, less its trailing blanks. A line is copied out only for a
// handler.
int handledLength(const char* text, size_t length) {
  return static_cast<int>(
      lessTrailingSpaces(text, inputStream.textLength(text, std::min(length, static_cast<size_t>(lineLimit)))));
}

bool isContinuation(const char* line, size_t length) {
  return length >= 3 && line[0] == ' ' && line[1] == ' ' && line[2] == ' ';
}

// Every line of a reference goes to the full record whole (of any length,
// as the download holds it), less its trailing blanks: tag lines of any tag
// as well as their continuation lines. The lines before the first tagged
// one (PubMed's PMID line) belong to the reference they precede.
void feedFullRecord(FullRecord& record, TaggedStyle style, const char* text, size_t wholeLength, bool startsReference) {
  if (startsReference) fullRecordClear(record);
  size_t length = lessTrailingSpaces(text, wholeLength);
  if (isContinuation(text, length)) return fullRecordContinuation(record, text, length);
  TagSplit split = splitTag(style, text, length);
  fullRecordEntry(record, text, split.tagLength, text + split.textStart, length - split.textStart);
}

}  // namespace

void tidyReference() {
  trimEnd(reference.title, " .");
  trimEnd(reference.authors, " ,");
  trimEnd(reference.keywords, " ;");
  trimEnd(reference.source, " ");
  trimEnd(reference.volume, " ");
  trimEnd(reference.year, " ");
  trimEnd(reference.pages, " ");
}

int addAuthors(char* line, int length) {
  int start = textStart(line);
  char* text = line + start;
  switch (taggedStyle()) {
    case TaggedStyle::Medline:
      // One author a line, left out whole when it does not fit; after that
      // no later one is added, so the field keeps the first authors in order.
      if (int kept = grownLengths.authors, textLength = length - start;
          !authorsClosed && kept + textLength + 2 <= authorsLimit) {
        std::memcpy(reference.authors + kept, text, static_cast<size_t>(textLength));
        std::memcpy(reference.authors + kept + textLength, ", ", 3);
        grownLengths.authors += textLength + 2;
      } else {
        authorsClosed = true;
        if (line[0] != ' ')
          noteAuthorLeftOut();
        else
          noteCut(CutKind::Authors, authorsLimit);
      }
      break;
    case TaggedStyle::Eric:
    case TaggedStyle::PsycLit:
      appendBounded(reference.authors, grownLengths.authors, authorsLimit, text, cleanEricAuthors(text),
                    CutKind::Authors);
      break;
    case TaggedStyle::Brs:
      appendBounded(reference.authors, grownLengths.authors, authorsLimit, text, cleanBrsAuthors(text),
                    CutKind::Authors);
      break;
  }
  return AuthorsCode;
}

int addTitle(char* line, int length) {
  int start = textStart(line);
  appendBounded(reference.title, grownLengths.title, titleLimit, line + start, length - start, CutKind::Title);
  copyBoundedSpan(reference.title, grownLengths.title, titleLimit, " ", 1);
  return TitleCode;
}

int addKeywords(char* line, int length) {
  int& kept = grownLengths.keywords;
  const TaggedStyle style = taggedStyle();
  if (style != TaggedStyle::Medline) {
    replaceAll(line, length, '-', ' ');
  } else if (line[0] == ' ' && grownLengths.keywordSeparator && kept >= 2) {
    // A MEDLINE line names one heading: a wrapped one continues, its "; "
    // becomes one blank.
    reference.keywords[--kept - 1] = ' ';
    reference.keywords[kept] = '\0';
  }
  int start = textStart(line);
  char* text = line + start;
  int textLength = style == TaggedStyle::Brs ? cleanBrsKeywords(text) : length - start;
  appendBounded(reference.keywords, kept, keywordsAppendLimit, text, textLength, CutKind::Keywords);
  grownLengths.keywordSeparator = kept <= keywordsAppendLimit;
  if (grownLengths.keywordSeparator) {
    std::memcpy(reference.keywords + kept, "; ", 3);
    kept += 2;
  }
  return KeywordsCode;
}

namespace {
// A source line and its continuation lines are one source, parsed once when
// it ends: the joined line holds at most 999 characters.
struct PendingSource {
  char* line;
  int length;
  bool pending;
  long lineNumber;  // of the tagged source line, for the report of cuts
};

void startSource(PendingSource& source, const char* line, int length) {
  std::memcpy(source.line, line, static_cast<size_t>(length) + 1);
  source.length = length;
  source.pending = true;
  source.lineNumber = cutReportLine;
}

void joinSource(PendingSource& source, const char* continuation, int length) {
  int start = textStart(continuation);
  if (start == length) return;
  copyBoundedSpan(source.line, source.length, lineLimit, " ", 1);
  size_t textLength = static_cast<size_t>(length - start);
  if (static_cast<size_t>(copyBoundedSpan(source.line, source.length, lineLimit, continuation + start, textLength)) <
      textLength)
    noteCut(CutKind::JoinedSource, lineLimit);
}

void endSource(PendingSource& source) {
  if (!source.pending) return;
  source.pending = false;
  long lineNumber = cutReportLine;
  cutReportLine = source.lineNumber;
  parseSource(source.line);
  cutReportLine = lineNumber;
}

// The reference under way and the field that continuation lines extend.
struct TaggedReading {
  Conversion& conversion;
  const TaggedStyle style;
  const TagKeys tags;
  PendingSource source;
  char* line;  // a handler's copy of the line
  int lastField = NoCode;
  bool inReference = false;
  bool blankSeen = true;
  // The first characters of the lines that ask nothing of a handler, unless
  // they continue an open field: none of a tag. None at all when the lines
  // go to a full record or lose their asterisks first (BRS/Colleague).
  bool passes[256] = {};
  TaggedReading(Conversion& run, const TaggedFormat& format, char* lines)
      : conversion(run), style(format.style), tags(format.tags), source{lines + lineBufferSize, 0, false, 0},
        line(lines) {
    if (run.fullOutput || style == TaggedStyle::Brs) return;
    for (int c = 0; c < 256; ++c) passes[c] = !tags.startsTag[c];
  }
  // A line that starts with c and is no blank line: it only ends the
  // source and the field under way.
  bool passesOver(unsigned char c) const { return passes[c] && (c != ' ' || lastField == NoCode); }
};

// A line that is not blank, its control characters dropped: text and
// wholeLength as the stream gives it, length as the handlers see it.
void handleLine(TaggedReading& reading, const char* text, size_t wholeLength, int length) {
  const TaggedStyle style = reading.style;
  const bool feedFull = reading.conversion.fullOutput;
  char* line = reading.line;
  const char* tagged = text;
  bool copied = false;
  if (style == TaggedStyle::Brs) {
    std::memcpy(line, text, static_cast<size_t>(length));
    line[length] = '\0';
    length = removeAll(line, '*');
    tagged = line;
    copied = true;
  }
  if (feedFull && length > 0) feedFullRecord(reading.conversion.record, style, text, wholeLength, reading.blankSeen);
  int field = reading.tags.fieldOf(tagged, length);
  bool continuation = field == NoCode && reading.inReference && isContinuation(tagged, static_cast<size_t>(length));
  // A full output takes of these fields only the parsed source.
  int handled = feedFull && field != SourceCode ? NoCode : field;
  int& lastField = reading.lastField;
  // Only a line that a handler takes is copied out for it.
  if (!copied && (handled != NoCode || (continuation && lastField != NoCode))) {
    std::memcpy(line, text, static_cast<size_t>(length));
    line[length] = '\0';
  }
  if (continuation && lastField == SourceCode) {
    joinSource(reading.source, line, length);
  } else {
    endSource(reading.source);
    if (handled == SourceCode) {
      startSource(reading.source, line, length);
      lastField = SourceCode;
    } else if (handled != NoCode) {
      lastField = fieldHandlers[handled](line, length);
    } else if (!continuation) {
      lastField = NoCode;
    } else if (lastField != NoCode) {
      lastField = fieldHandlers[lastField](line, length);
    }
  }
  if (field != NoCode) reading.inReference = true;
  reading.blankSeen = length == 0;
}

// The reference under way is finished: false when the run is to stop.
bool endReference(TaggedReading& reading, bool atEnd) {
  reading.inReference = false;
  endSource(reading.source);
  tidyReference();
  return reading.conversion.deliver(reading.conversion, atEnd);
}
}  // namespace

void readTaggedInput(Conversion& conversion) {
  const std::unique_ptr<char[]> lines(new (std::nothrow) char[2 * lineBufferSize]);
  if (!lines) {
    conversion.outOfMemory = true;
    return;
  }
  TaggedReading reading(conversion, taggedFormat(), lines.get());
  const char* text = "";
  size_t wholeLength = 0;
  // Only a read changes the stream's state: it is asked once a line.
  if (!streamGood(inputStream)) return;
  for (;;) {
    // A last line without a line end is still a line; the input has ended
    // only when a read obtains nothing.
    if (inputStream.nextLine(text, wholeLength)) ++cutReportLine;
    if (!streamGood(inputStream)) {
      if (reading.inReference)
        endReference(reading, true);
      else
        endSource(reading.source);
      break;
    }
    int length = handledLength(text, wholeLength);
    if (length == 0) {
      reading.blankSeen = true;
      continue;
    }
    if (reading.blankSeen && reading.inReference && !endReference(reading, false)) break;
    // Noted only now: the line may be the first of the next reference.
    if (wholeLength > static_cast<size_t>(lineLimit)) noteCut(CutKind::Line, lineLimit);
    if (size_t dropped = inputStream.takeDroppedControls()) noteControlsDropped(dropped);
    if (reading.passesOver(static_cast<unsigned char>(text[0]))) {
      endSource(reading.source);
      reading.lastField = NoCode;
      reading.blankSeen = false;
    } else {
      handleLine(reading, text, wholeLength, length);
    }
  }
}
