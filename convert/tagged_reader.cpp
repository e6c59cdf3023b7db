#include "convert/tagged_reader.h"

#include <cstring>
#include <new>

#include "convert/app_settings.h"
#include "convert/char_class.h"
#include "convert/progress.h"
#include "convert/readers.h"
#include "convert/record.h"
#include "convert/run_stop.h"
#include "convert/source_parser.h"
#include "convert/text_start.h"
#include "platform/text_stream.h"

namespace {
// Lines of up to 999 characters; the ERIC and PsycLit author handler adds
// one more.
constexpr int lineCapacity = 1000;
constexpr int lineBufferSize = lineCapacity + 1;
constexpr int authorsLimit = authorsSize - 1;
constexpr int titleLimit = titleSize - 1;
// The tagged readers leave room for a last "; " below the keyword limit.
constexpr int keywordsAppendLimit = 997;

InputFormat format() { return appSettings.inputFormat; }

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

// Appends text to field while the field holds fewer than limit characters.
void appendBounded(char* field, int limit, const char* text) { copyBounded(field, limit, text, nullptr); }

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
const FieldHandler fieldHandlers[] = {addAuthors, addTitle, addKeywords, parseSource};

// The first three characters decide; an empty tag matches no line.
bool carriesTag(const char* line, const char* tag) {
  return tag[0] != '\0' && line[0] == tag[0] && line[1] == tag[1] && line[2] == tag[2];
}

// Reads one line, trailing spaces and tabs removed; -1 at the end. Like
// every text here the line ends at its first zero byte, for the blank-line
// test as for the handlers.
int readTaggedLine(char* line) {
  int length = inputStream.readLine(line, lineCapacity);
  if (length < 0) return -1;
  while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\t')) --length;
  line[length] = '\0';
  return length;
}
}  // namespace

int addAuthors(char* line) {
  char* text = line + textStart(line);
  switch (format()) {
    case InputFormat::Medline:
      // One author a line, left out whole when it does not fit.
      if (size_t length = std::strlen(reference.authors), textLength = std::strlen(text);
          length + textLength + 2 <= static_cast<size_t>(authorsLimit)) {
        std::memcpy(reference.authors + length, text, textLength);
        std::memcpy(reference.authors + length + textLength, ", ", 3);
      }
      break;
    case InputFormat::Eric:
    case InputFormat::PsycLit:
      cleanEricAuthors(text);
      appendBounded(reference.authors, authorsLimit, text);
      break;
    default:
      cleanBrsAuthors(text);
      appendBounded(reference.authors, authorsLimit, text);
      break;
  }
  return AuthorsField;
}

int addTitle(char* line) {
  appendBounded(reference.title, titleLimit, line + textStart(line));
  appendBounded(reference.title, titleLimit, " ");
  return TitleField;
}

int addKeywords(char* line) {
  if (format() != InputFormat::Medline) replaceAll(line, '-', ' ');
  char* text = line + textStart(line);
  if (format() == InputFormat::BrsColleague) cleanBrsKeywords(text);
  int length = static_cast<int>(std::strlen(reference.keywords));
  length += copyBounded(reference.keywords + length, keywordsAppendLimit - length, text, nullptr);
  if (length <= keywordsAppendLimit) std::memcpy(reference.keywords + length, "; ", 3);
  return KeywordsField;
}

int readTaggedInput() {
  char* line = new (std::nothrow) char[lineBufferSize];
  if (!line) return 0;
  clearReference();
  const TagSet& tags = tagTable[static_cast<int>(format())];
  int count = 0;
  int lastField = NoField;
  bool inReference = false;
  bool blankSeen = true;
  while (streamGood(inputStream)) {
    // A last line without a line end is still a line; the input has ended
    // only when a read obtains nothing.
    int length = readTaggedLine(line);
    while (length == 0 && streamGood(inputStream)) {
      length = readTaggedLine(line);
      blankSeen = true;
    }
    if (!streamGood(inputStream)) {
      if (inReference && !runStopped()) finishReference(count);
      break;
    }
    if (blankSeen && inReference) {
      inReference = false;
      finishReference(count);
      showProgress(19, 2, count);
      if (stopWanted()) break;
    }
    if (format() == InputFormat::BrsColleague) removeAll(line, '*');
    int field = NoField;
    if (carriesTag(line, tags.authorTag))
      field = AuthorsField;
    else if (carriesTag(line, tags.titleTag))
      field = TitleField;
    else if (carriesTag(line, tags.keywordTag) || carriesTag(line, tags.altKeywordTag))
      field = KeywordsField;
    else if (carriesTag(line, tags.sourceTag))
      field = SourceField;
    if (field != NoField) {
      lastField = fieldHandlers[field](line);
      inReference = true;
    } else if (inReference && line[0] == ' ' && line[1] == ' ' && line[2] == ' ') {
      if (lastField != NoField) lastField = fieldHandlers[lastField](line);
    } else {
      lastField = NoField;
    }
    blankSeen = line[0] == '\0';
  }
  delete[] line;
  return count;
}
