#pragma once
// The four tagged formats of the old databases (BRS/Colleague, ERIC,
// MEDLINE, PsycLit) share one reader; each brings its line tags and names
// the style of its rules, which the reader, the field handlers and the
// source parser follow. A format that is not one of these has a reader of
// its own and never reaches their rules.
#include <cstdint>

enum class TaggedStyle : uint8_t { Brs, Eric, Medline, PsycLit };

// The line tags of one tagged input format; only the first three
// characters of a tag are compared with a line.
struct TagSet {
  char authorTag[4];
  char titleTag[4];
  char sourceTag[4];
  char keywordTag[4];
  char altKeywordTag[5];
};

struct TaggedFormat {
  TaggedStyle style;
  TagSet tags;
};

extern const TaggedFormat brsFormat;
extern const TaggedFormat ericFormat;
extern const TaggedFormat medlineFormat;
extern const TaggedFormat psycLitFormat;

// The tagged format of appSettings.inputFormat: the rules of the run.
const TaggedFormat& taggedFormat();
inline TaggedStyle taggedStyle() { return taggedFormat().style; }
