#include "formats/tagged_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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


// Removes every character c from text in one pass.
void removeAll(char* text, char c) {
  char* out = text;
  for (const char* in = text; *in; ++in)
    if (*in != c) *out++ = *in;
  *out = '\0';
}

void replaceAll(char* text, char from, char to) {
  for (; *text; ++text)
    if (*text == from) *text = to;
}

// Appends text to field, which holds length characters, while the field
// holds fewer than limit; a text that does not fit whole is a cut of that
// kind.
void appendBounded(char* field, int& length, int limit, const char* text, CutKind kind) {
  if (text[copyBoundedAt(field, length, limit, text, nullptr)] != '\0') noteCut(kind, limit);
}

// ERIC and PsycLit names: "Smith,-John;" becomes "Smith J,".
void cleanEricAuthors(char* text) {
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
}

// BRS/Colleague names: "Smith-J. Jones-M." becomes "Smith J,Jones M,".
void cleanBrsAuthors(char* text) {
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
}

// BRS/Colleague keywords: single spaces, full stops as semicolons, no
// spaces or semicolons at the end.
void cleanBrsKeywords(char* text) {
  char* out = text;
  for (char* in = text; *in; ++in) {
    if (*in == ' ' && in[1] == ' ') continue;
    *out++ = *in == '.' ? ';' : *in;
  }
  while (out > text && (out[-1] == ' ' || out[-1] == ';')) --out;
  *out = '\0';
}

using FieldHandler = int (*)(char* line);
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
  explicit TagKeys(const TagSet& tags)
      : author(tagKey(tags.authorTag)),
        title(tagKey(tags.titleTag)),
        keyword(tagKey(tags.keywordTag)),
        altKeyword(tagKey(tags.altKeywordTag)),
        source(tagKey(tags.sourceTag)) {}
  int fieldOf(const char* line, int length) const {
    if (length < 3) return NoCode;
    uint32_t key = tagKey(line);
    if (key == author) return AuthorsCode;
    if (key == title) return TitleCode;
    if (key == keyword || key == altKeyword) return KeywordsCode;
    if (key == source) return SourceCode;
    return NoCode;
  }
};

// A line as the download holds it, of any length, in the stream's buffer
// until the next read.
struct WholeLine {
  const char* text;
  size_t length;
};

// Reads one line, its control characters dropped; -1 at the end. Returns the length of the line as the handlers see it: at most 999
// characters, less its trailing spaces and tabs. It is copied out only for
// a handler.
int readTaggedLine(WholeLine& whole) {
  if (!inputStream.nextLine(whole.text, whole.length)) return -1;
  ++cutReportLine;
  size_t length = inputStream.textLength(whole.text, std::min(whole.length, static_cast<size_t>(lineLimit)));
  while (length > 0 && (whole.text[length - 1] == ' ' || whole.text[length - 1] == '\t')) --length;
  return static_cast<int>(length);
}

bool isContinuation(const char* line, size_t length) {
  return length >= 3 && line[0] == ' ' && line[1] == ' ' && line[2] == ' ';
}

// Every line of a reference goes to the full record whole, tag lines of any
// tag as well as their continuation lines. The lines before the first
// tagged one (PubMed's PMID line) belong to the reference they precede.
void feedFullRecord(FullRecord& record, TaggedStyle style, WholeLine whole, bool startsReference) {
  if (startsReference) fullRecordClear(record);
  while (whole.length > 0 && (whole.text[whole.length - 1] == ' ' || whole.text[whole.length - 1] == '\t'))
    --whole.length;
  if (isContinuation(whole.text, whole.length)) return fullRecordContinuation(record, whole.text, whole.length);
  TagSplit split = splitTag(style, whole.text, whole.length);
  fullRecordEntry(record, whole.text, split.tagLength, whole.text + split.textStart, whole.length - split.textStart);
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
int addAuthors(char* line) {
  char* text = line + textStart(line);
  switch (taggedStyle()) {
    case TaggedStyle::Medline:
      // One author a line, left out whole when it does not fit; after that
      // no later one is added, so the field keeps the first authors in order.
      if (size_t length = static_cast<size_t>(grownLengths.authors), textLength = std::strlen(text);
          !authorsClosed && length + textLength + 2 <= static_cast<size_t>(authorsLimit)) {
        std::memcpy(reference.authors + length, text, textLength);
        std::memcpy(reference.authors + length + textLength, ", ", 3);
        grownLengths.authors += static_cast<int>(textLength) + 2;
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
      cleanEricAuthors(text);
      appendBounded(reference.authors, grownLengths.authors, authorsLimit, text, CutKind::Authors);
      break;
    case TaggedStyle::Brs:
      cleanBrsAuthors(text);
      appendBounded(reference.authors, grownLengths.authors, authorsLimit, text, CutKind::Authors);
      break;
  }
  return AuthorsCode;
}

int addTitle(char* line) {
  appendBounded(reference.title, grownLengths.title, titleLimit, line + textStart(line), CutKind::Title);
  copyBoundedAt(reference.title, grownLengths.title, titleLimit, " ", nullptr);
  return TitleCode;
}

int addKeywords(char* line) {
  int& length = grownLengths.keywords;
  if (taggedStyle() != TaggedStyle::Medline) {
    replaceAll(line, '-', ' ');
  } else if (line[0] == ' ' && grownLengths.keywordSeparator && length >= 2) {
    // A MEDLINE line names one heading: a wrapped one continues, its "; "
    // becomes one blank.
    reference.keywords[--length - 1] = ' ';
    reference.keywords[length] = '\0';
  }
  char* text = line + textStart(line);
  if (taggedStyle() == TaggedStyle::Brs) cleanBrsKeywords(text);
  appendBounded(reference.keywords, length, keywordsAppendLimit, text, CutKind::Keywords);
  grownLengths.keywordSeparator = length <= keywordsAppendLimit;
  if (grownLengths.keywordSeparator) {
    std::memcpy(reference.keywords + length, "; ", 3);
    length += 2;
  }
  return KeywordsCode;
}

namespace {
// A source line and its continuation lines are one source, parsed once when
// it ends: the joined line holds at most 999 characters.
struct PendingSource {
  char* line;
  bool pending;
  long lineNumber;  // of the tagged source line, for the report of cuts
};

void startSource(PendingSource& source, const char* line) {
  source.line[0] = '\0';
  copyBounded(source.line, lineLimit, line, nullptr);
  source.pending = true;
  source.lineNumber = cutReportLine;
}

void joinSource(PendingSource& source, const char* continuation) {
  const char* text = continuation + textStart(continuation);
  if (text[0] == '\0') return;
  copyBounded(source.line, lineLimit, " ", nullptr);
  if (text[copyBounded(source.line, lineLimit, text, nullptr)] != '\0')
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
}  // namespace

void readTaggedInput(Conversion& conversion) {
  char* line = new (std::nothrow) char[2 * lineBufferSize];
  if (!line) {
    conversion.outOfMemory = true;
    return;
  }
  PendingSource source = {line + lineBufferSize, false, 0};
  const bool feedFull = conversion.fullOutput;
  const TagKeys tags(taggedFormat().tags);
  const TaggedStyle style = taggedStyle();
  int lastField = NoCode;
  bool inReference = false;
  bool blankSeen = true;
  while (streamGood(inputStream)) {
    // A last line without a line end is still a line; the input has ended
    // only when a read obtains nothing.
    WholeLine whole = {"", 0};
    int length = readTaggedLine(whole);
    while (length == 0 && streamGood(inputStream)) {
      length = readTaggedLine(whole);
      blankSeen = true;
    }
    if (!streamGood(inputStream)) {
      endSource(source);
      if (inReference) {
        tidyReference();
        conversion.deliver(conversion, true);
      }
      break;
    }
    if (blankSeen && inReference) {
      inReference = false;
      endSource(source);
      tidyReference();
      if (!conversion.deliver(conversion, false)) break;
    }
    // Noted only now: the line may be the first of the next reference.
    if (whole.length > static_cast<size_t>(lineLimit)) noteCut(CutKind::Line, lineLimit);
    noteControlsDropped(inputStream.takeDroppedControls());
    const char* text = whole.text;
    bool copied = false;
    if (style == TaggedStyle::Brs) {
      inputStream.keepLine(whole.text, static_cast<size_t>(length), line, lineCapacity);
      removeAll(line, '*');
      length = static_cast<int>(std::strlen(line));
      text = line;
      copied = true;
    }
    if (feedFull && length > 0) feedFullRecord(conversion.record, style, whole, blankSeen);
    int field = tags.fieldOf(text, length);
    bool continuation = field == NoCode && inReference && isContinuation(text, static_cast<size_t>(length));
    // A full output takes of these fields only the parsed source.
    int handled = feedFull && field != SourceCode ? NoCode : field;
    // Only a line that a handler takes is copied out for it.
    if (!copied && (handled != NoCode || (continuation && lastField != NoCode)))
      inputStream.keepLine(whole.text, static_cast<size_t>(length), line, lineCapacity);
    if (continuation && lastField == SourceCode) {
      joinSource(source, line);
    } else {
      endSource(source);
      if (handled == SourceCode) {
        startSource(source, line);
        lastField = SourceCode;
      } else if (handled != NoCode) {
        lastField = fieldHandlers[handled](line);
      } else if (!continuation) {
        lastField = NoCode;
      } else if (lastField != NoCode) {
        lastField = fieldHandlers[lastField](line);
      }
    }
    if (field != NoCode) inReference = true;
    blankSeen = length == 0;
  }
  delete[] line;
}
