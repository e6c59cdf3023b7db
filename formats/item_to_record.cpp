/*
 * Turns the values of one item into the fixed-size texts of the shared `reference`. Each filler
 * looks up its values as views and appends them at a running length, and a text that loses
 * characters at the field's limit is noted as a cut. Authors differ: a name goes in whole or stays
 * out. The lengths of authors and keywords live in grownLengths, so these must match the two
 * fields when filling starts, while the other fields are emptied here first.
 */
#include "formats/item_to_record.h"

#include <cstring>
#include <initializer_list>

#include "record/char_class.h"
#include "record/cut_report.h"
#include "record/record.h"

namespace {
constexpr int authorsLimit = authorsSize - 1;
constexpr int volumeLimit = volumeSize - 1;

// Appends view to field while it fits; a text that does not fit whole is a
// cut of that kind at the field's limit.
void appendCutting(char* field, int& length, int limit, TextView view, CutKind kind) {
  size_t taken = static_cast<size_t>(copyBoundedAt(field, length, limit, view.text, view.length));
  // Stopping at a zero byte is the end of the text, not a cut; only a stop at a real character
  // means something was lost.
  if (taken < view.length && view.text[taken] != '\0') noteCut(kind, limit);
}

void store(char* field, int limit, TextView view, CutKind kind) {
  int length = 0;
  field[0] = '\0';
  appendCutting(field, length, limit, view, kind);
}

// "JA" in "Smith, JA" or "COWAN, JJ": initials already, each capital one.
// A short capital word after a capital surname may be a given name ("IAN"):
// there two letters at most are initials.
bool isInitials(const char* word, const char* end, bool capitalSurname) {
  size_t letters = 0;
  for (const char* c = word; c < end && !isBlank(static_cast<unsigned char>(*c)); ++c) {
    if (!isCapital(*c) && *c != '.' && *c != '-') return false;
    letters += isCapital(*c);
  }
  // A single letter needs no special case, since shortName takes the first character of a word
  // anyway. "Smith, IAN" has three letters and becomes "Smith IAN"; for "SMITH, IAN" the limit is
  // two, so it becomes "SMITH I".
  return letters > 1 && letters <= (capitalSurname ? 2u : 3u);
}

// "Smith, John Paul" is "Smith JP", "Smith, JA" is "Smith JA"; a name
// without a comma (a corporate author) stands as it is.
int shortName(TextView name, char* out, int size) {
  const char* comma = static_cast<const char*>(std::memchr(name.text, ',', name.length));
  if (!comma) {
    // No terminating zero is written to out, so the caller must go by the returned length.
    int length = static_cast<int>(name.length) < size - 1 ? static_cast<int>(name.length) : size - 1;
    std::memcpy(out, name.text, static_cast<size_t>(length));
    return length;
  }
  int length = static_cast<int>(comma - name.text) < size - 1 ? static_cast<int>(comma - name.text) : size - 1;
  std::memcpy(out, name.text, static_cast<size_t>(length));
  bool capitalSurname = true;
  // A single ASCII small letter clears the flag; bytes beyond ASCII do not affect it.
  for (const char* c = name.text; c < comma; ++c) capitalSurname = capitalSurname && !(*c >= 'a' && *c <= 'z');
  bool first = true;
  bool initials = false;  // within a word of initials
  const char* end = name.text + name.length;
  for (const char* c = comma + 1; c < end && length < size - 1; ++c) {
    // The place right after the comma counts as a word start by itself, so "Smith,John" works
    // without a blank.
    bool wordStart = c == comma + 1 || isBlank(static_cast<unsigned char>(c[-1]));
    if (wordStart) initials = isInitials(c, end, capitalSurname);
    // A hyphen or full stop also opens a new initial: "Smith, Jean-Paul" and "Smith, J.P." both
    // become "Smith JP".
    bool starts = wordStart || c[-1] == '-' || c[-1] == '.' || (initials && isCapital(*c));
    if (!starts || isBlank(static_cast<unsigned char>(*c)) || *c == '-' || *c == '.') continue;
    // The blank waits for the first initial, so "Smith," gives "Smith" with nothing trailing.
    if (first) out[length++] = ' ';
    first = false;
    out[length++] = static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
    // An initial beyond ASCII is the whole of its UTF-8 character.
    while (c + 1 < name.text + name.length && (static_cast<unsigned char>(c[1]) & 0xC0) == 0x80 && length < size - 1)
      out[length++] = *++c;
  }
  return length;
}

void fillAuthors(const FullItem& item) {
  int& length = grownLengths.authors;
  for (size_t i = 0; i < valueCount(item, AuthorField); ++i) {
    char name[authorsSize];
    int nameLength = shortName(valueText(item, itemValue(item, AuthorField, i)), name, sizeof name);
    // Room for the separator is asked of the last name too, which keeps the zero copied along with
    // ", " inside the field. A name that shortName had to shorten is at least authorsLimit long,
    // so it fails here and never appears in part.
    if (length + nameLength + 2 > authorsLimit) {
      noteAuthorLeftOut();
      break;
    }
    std::memcpy(reference.authors + length, name, static_cast<size_t>(nameLength));
    std::memcpy(reference.authors + length + nameLength, ", ", 3);
    length += nameLength + 2;
  }
  // Takes off the last separator: "Smith JA, Doe B, " has length 17 and ends up at 15. The stored
  // length is lowered with it.
  if (length >= 2) reference.authors[length -= 2] = '\0';
}

void fillKeywords(const FullItem& item) {
  int& length = grownLengths.keywords;
  for (ItemField field : {KeywordField, MeshField})
    for (size_t i = 0; i < valueCount(item, field); ++i) {
      // The separator depends on text already present, not on the index, so it also joins the
      // headings to the keywords, and an empty first value leaves no leading "; ".
      if (length > 0) appendCutting(reference.keywords, length, keywordsSize - 1, {"; ", 2}, CutKind::Keywords);
      appendCutting(reference.keywords, length, keywordsSize - 1, valueText(item, itemValue(item, field, i)),
                    CutKind::Keywords);
    }
}

void fillVolume(const FullItem& item) {
  int length = 0;
  reference.volume[0] = '\0';
  appendCutting(reference.volume, length, volumeLimit, firstValue(item, VolumeField), CutKind::Volume);
  TextView issue = firstValue(item, IssueField);
  if (issue.length == 0) return;
  // Both parentheses need a place. With fewer than two left, the issue is dropped whole and noted
  // as a cut.
  if (length > volumeLimit - 2) return noteCut(CutKind::Volume, volumeLimit);
  // The limit is one lower until the issue is in, which reserves the last place for ")": however
  // long the issue, the parenthesis closes. Volume "43" and issue "5" give "43(5)".
  appendCutting(reference.volume, length, volumeLimit - 1, {"(", 1}, CutKind::Volume);
  appendCutting(reference.volume, length, volumeLimit - 1, issue, CutKind::Volume);
  appendCutting(reference.volume, length, volumeLimit, {")", 1}, CutKind::Volume);
}

void fillPages(const FullItem& item) {
  int length = 0;
  reference.pages[0] = '\0';
  appendCutting(reference.pages, length, pagesSize - 1, firstValue(item, StartPageField), CutKind::Pages);
  TextView end = firstValue(item, EndPageField);
  // Without an end page the start page stands alone, with no dash.
  if (end.length == 0) return;
  appendCutting(reference.pages, length, pagesSize - 1, {"-", 1}, CutKind::Pages);
  appendCutting(reference.pages, length, pagesSize - 1, end, CutKind::Pages);
}
}  // namespace

void fillRecordFromItem(const FullItem& item) {
  fillAuthors(item);
  store(reference.title, titleSize - 1, firstValue(item, TitleField), CutKind::Title);
  ItemField source = item.type == ItemType::Chapter ? BookTitleField : JournalField;
  store(reference.source, sourceSize - 1, firstValue(item, source), CutKind::Source);
  TextView year = firstValue(item, YearField);
  // The view is shortened before store sees it, so a longer year text is trimmed without being
  // noted as a cut.
  if (year.length > static_cast<size_t>(yearSize - 1)) year.length = yearSize - 1;
  store(reference.year, yearSize - 1, year, CutKind::Source);
  fillVolume(item);
  fillPages(item);
  fillKeywords(item);
}
