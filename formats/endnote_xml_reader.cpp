// EndNote XML: <xml><records><record>..., each field's text inside <style>
// wrappers, several values of a field (addresses, ISSNs, keywords) often in
// one element, a CR (&#xD;) between them.
#include <cstring>
#include <initializer_list>

#include "formats/item_rules.h"
#include "formats/readers.h"
#include "formats/xml_input.h"
#include "platform/byte_scan.h"
#include "record/char_class.h"

namespace {
// What the reference type makes of the secondary title.
enum class Kind : uint8_t { Journal, Book, Section, Other };

// The whole name has to match, case included, so "Book Section" is not caught by the test for
// "Book". A type not listed gives Other.
Kind kindOf(const char* type) {
  for (const char* journal : {"Journal Article", "Electronic Article", "Magazine Article", "Newspaper Article"})
    if (std::strcmp(type, journal) == 0) return Kind::Journal;
  if (std::strcmp(type, "Book") == 0 || std::strcmp(type, "Edited Book") == 0) return Kind::Book;
  if (std::strcmp(type, "Book Section") == 0 || std::strcmp(type, "Conference Proceedings") == 0 ||
      std::strcmp(type, "Conference Paper") == 0)
    return Kind::Section;
  return Kind::Other;
}

// Carries what openElement learns to closeElement. The kind is known only once ref-type has
// opened: a title that closes before it is tagged as for Other.
struct EndnoteReader {
  bool inRecord = false;
  Kind kind = Kind::Other;
};

EndnoteReader& readerOf(XmlInput& input) { return *static_cast<EndnoteReader*>(input.reader); }

// The elements the reader knows, in the order of their names below.
enum Element : int {
  // An element's number is its index in elementNames, so a new one goes at the same place in both
  // lists.
  Record, Style, RefType, Title, SecondaryTitle, AltTitle,
  // The ones that only hold others.
  Contributors, Authors, SecondaryAuthors, TertiaryAuthors, SubsidiaryAuthors, TranslatedAuthors, Titles,
  Periodical, AltPeriodical, Dates, PubDates, CopyrightDates, Urls, RelatedUrls, PdfUrls, TextUrls, WebUrls,
  ImageUrls, Keywords, ForeignKeys,
  // The fields.
  Author, FullTitle, Abbr1, Year, Date, Url, Keyword, Database, Pages, Volume, Number, Edition, Isbn,
  ElectronicResourceNum, AccessionNum, Abstract, Language, AuthAddress, Publisher, PubLocation, ShortTitle,
  RecNumber, RemoteDatabaseName, RemoteDatabaseProvider, WorkType,
  elementCount
};
constexpr const char* elementNames[] = {
    "record", "style", "ref-type", "title", "secondary-title", "alt-title",
    "contributors", "authors", "secondary-authors", "tertiary-authors", "subsidiary-authors",
    "translated-authors", "titles", "periodical", "alt-periodical", "dates", "pub-dates", "copyright-dates",
    "urls", "related-urls", "pdf-urls", "text-urls", "web-urls", "image-urls", "keywords", "foreign-keys",
    "author", "full-title", "abbr-1", "year", "date", "url", "keyword", "database", "pages", "volume", "number",
    "edition", "isbn", "electronic-resource-num", "accession-num", "abstract", "language", "auth-address",
    "publisher", "pub-location", "short-title", "rec-number", "remote-database-name",
    "remote-database-provider", "work-type",
};
// Only the count is checked: two names swapped would still compile and send a field to the wrong
// tag.
static_assert(sizeof elementNames / sizeof *elementNames == elementCount, "a name for each element");

// A range test: an element that only holds others has to stand between Contributors and
// ForeignKeys in the enum, and a field outside them, or closeElement drops its text.
bool isContainer(int element) { return element >= Contributors && element <= ForeignKeys; }

// One row of the table tagOf searches. Some elements occur in several places and parent tells them
// apart: full-title is "jf" under periodical and "jf2" under alt-periodical.
struct Field {
  Element element;
  int parent;  // noElement: any
  const char* tag;
  bool lines;  // each line a value of its own
};

// The entries' tags. A title's tag depends on the reference type: see tagOf.
constexpr Field fields[] = {
    {Author, Authors, "au", true},
    {Author, SecondaryAuthors, "a2", true},
    {Author, TertiaryAuthors, "a3", true},
    {Author, SubsidiaryAuthors, "a4", true},
    {Author, TranslatedAuthors, "ta", true},
    {FullTitle, Periodical, "jf", false},
    {Abbr1, Periodical, "ja", false},
    {FullTitle, AltPeriodical, "jf2", false},
    {Abbr1, AltPeriodical, "ja2", false},
    {Year, Dates, "py", false},
    {Date, PubDates, "da", false},
    {Url, RelatedUrls, "ur", true},
    {Url, WebUrls, "ur", true},
    {Url, PdfUrls, "pdf", true},
    {Keyword, noElement, "kw", true},
    {Database, noElement, "db", false},
    {Pages, noElement, "pg", false},
    {Volume, noElement, "vol", false},
    {Number, noElement, "num", false},
    {Edition, noElement, "edition", false},
    {Isbn, noElement, "sn", true},
    {ElectronicResourceNum, noElement, "doi", true},
    {AccessionNum, noElement, "an", true},
    {Abstract, noElement, "ab", false},
    {Language, noElement, "la", true},
    {AuthAddress, noElement, "ad", true},
    {Publisher, noElement, "pb", false},
    {PubLocation, noElement, "pp", false},
    {ShortTitle, noElement, "st", false},
    {RecNumber, noElement, "recno", false},
    {RemoteDatabaseName, noElement, "rdb", false},
    {RemoteDatabaseProvider, noElement, "rdp", false},
    {WorkType, noElement, "worktyp", false},
};

const char* tagOf(const XmlInput& input, int element, bool& lines, Kind kind) {
  lines = false;
  // Titles are settled before the table, as their tag varies with the kind: a "Book" has its title
  // as "bt", a "Book Section" has its own as "ti" and its secondary title as "bt".
  if (element == Title) return kind == Kind::Book ? "bt" : "ti";
  if (element == SecondaryTitle) return kind == Kind::Journal ? "jo" : kind == Kind::Section ? "bt" : "t2";
  if (element == AltTitle) return kind == Kind::Journal ? "ja" : "alt";
  int parent = xmlAncestor(input, 1);
  for (const Field& field : fields)
    if (element == field.element && (field.parent == noElement || parent == field.parent)) {
      lines = field.lines;
      return field.tag;
    }
  // No row fits, as for a url under text-urls: closeElement then keeps the text under the
  // element's own name.
  return nullptr;
}

void openElement(XmlInput& input, int element, const char*, const char** attributes) {
  EndnoteReader& reader = readerOf(input);
  if (element == Record) {
    xmlReferenceStart(input);
    reader.inRecord = true;
    // Reset for each record, so one whose ref-type is missing or has no name attribute does not
    // take over the kind of the record before.
    reader.kind = Kind::Other;
  } else if (reader.inRecord && element == RefType) {
    const char* type = xmlAttribute(attributes, "name");
    if (!type) return;
    reader.kind = kindOf(type);
    fullRecordEntry(input.conversion.record, "type", 4, type, std::strlen(type));
  }
}

// An element of no known meaning is kept under its own name, cut to the
// tag's size.
void keepUnknown(FullRecord& record, const char* name, char* text, size_t length) {
  size_t nameLength = std::strlen(name);
  fullRecordEntry(record, name, nameLength < fullTagSize ? nameLength : fullTagSize - 1, text,
                  squeezeBlanks(text, length));
}

// Gives the first entry with the tag, or an empty text when there is none. The view points into
// the record's own buffer, so use it before another entry is added.
TextView entryText(const FullRecord& record, const char* tag) {
  for (size_t i = 0; i < record.entries.count; ++i)
    if (std::strcmp(record.entries.data[i].tag, tag) == 0)
      return {record.text.data + record.entries.data[i].offset, record.entries.data[i].length};
  return {"", 0};
}

// The date as far as the record gives it, "2018-03-27", "2018-03" or
// "2018": the year, then the month and day of a publication date such as
// "Mar 27" ("Nov-Dec" or "Fall" name no one month).
void addIsoDate(FullRecord& record) {
  TextView year = entryText(record, "py");
  if (year.length != 4 || !isDigit(static_cast<unsigned char>(year.text[0]))) return;
  char date[11];
  std::memcpy(date, year.text, 4);
  size_t length = 4;
  TextView when = entryText(record, "da");
  size_t word = 0;
  while (word < when.length && (when.text[word] | 0x20) >= 'a' && (when.text[word] | 0x20) <= 'z') ++word;
  // The word has to end at a blank or at the end of the text: in "Mar 27" word is 3 and the month
  // 3, while "Nov-Dec" stops at the hyphen and leaves the year alone.
  int month = word == when.length || when.text[word] == ' ' ? monthOf(when.text, word) : 0;
  if (month > 0) {
    date[4] = '-', date[5] = static_cast<char>('0' + month / 10), date[6] = static_cast<char>('0' + month % 10);
    length = 7;
    size_t digits = 0;
    while (word + 1 + digits < when.length && isDigit(static_cast<unsigned char>(when.text[word + 1 + digits])))
      ++digits;
    // The day counts only as one or two digits that end the text. In "Mar 7" word is 3 and digits
    // 1, so text[4] gives "07"; "Mar 27-29" stays at the month.
    if ((digits == 1 || digits == 2) && word + 1 + digits == when.length) {
      date[7] = '-', date[8] = digits == 2 ? when.text[word + 1] : '0', date[9] = when.text[word + digits];
      length = 10;
    }
  }
  fullRecordEntry(record, "date", 4, date, length);
}

// Returns how much of the collected text is to stay: a style leaves its text to the element around
// it, the others are done with theirs and return 0.
size_t closeElement(XmlInput& input, int element, const char* name, char* text, size_t length) {
  EndnoteReader& reader = readerOf(input);
  if (element == Style) return length;
  if (element == Record) {
    // Done when the record closes, because year and publication date may come in either order, and
    // before xmlReferenceEnd, so that the date is part of the finished record.
    addIsoDate(input.conversion.record);
    reader.inRecord = false;
    xmlReferenceEnd(input);
    return 0;
  }
  if (!reader.inRecord || isContainer(element) || element == RefType || length == 0) return 0;
  FullRecord& record = input.conversion.record;
  bool lines = false;
  const char* tag = tagOf(input, element, lines, reader.kind);
  if (!tag) {
    keepUnknown(record, name, text, length);
  } else if (lines) {
    entryPerLine(record, tag, text, length);
  } else {
    fullRecordEntry(record, tag, std::strlen(tag), text, squeezeBlanks(text, length));
  }
  return 0;
}

// "Smith, J. A." as it stands; a name without a comma, or ending in one
// ("World Health Organization,"), is a corporate author.
void takeName(FullItem& item, ItemField field, const char* text, size_t length) {
  // Looked for before the trimming, so the test below can tell a comma inside the name from one
  // trimmed off. "World Health Organization," has it at 25 and is cut to length 25: corporate. In
  // "Smith, J. A." it stands at 5 of 12.
  const char* comma = static_cast<const char*>(std::memchr(text, ',', length));
  while (length > 0 && (text[length - 1] == ',' || isBlank(static_cast<unsigned char>(text[length - 1])))) --length;
  if (!comma || comma >= text + length) return takeCorporate(item, field, text, length);
  addValue(item, field, text, length);
}

// An ISSN ("2277-9175 (Print)") or an ISBN share the field: its shape tells.
void takeSerialNumber(FullItem& item, ItemField, const char* text, size_t length) {
  size_t end = 0;
  while (end < length && !isBlank(static_cast<unsigned char>(text[end]))) ++end;
  // The length is tested first, so text[4] exists. "2277-9175 (Print)" has its first blank at 9
  // and a hyphen at 4; an ISBN of 13 digits fails here.
  bool issn = end == 9 && text[4] == '-';
  for (size_t i = 0; issn && i < 9; ++i)
    issn = i == 4 || isDigit(static_cast<unsigned char>(text[i])) || (i == 8 && (text[i] == 'X' || text[i] == 'x'));
  addIdentifier(item, issn ? IssnField : IsbnField, text, end);
}

// "10.1000/xyz", also behind "doi:" or a resolver's address.
void takeDoiText(FullItem& item, ItemField field, const char* text, size_t length) {
  // Everything before the first "10." is dropped and the rest taken up to a blank: in
  // "doi:10.1000/xyz" start is at 4 and end becomes 15, which gives 11 bytes. Text without "10."
  // adds nothing.
  const char* start = findBytes(text, text + length, "10.", 3);
  if (!start) return;
  size_t end = static_cast<size_t>(start - text);
  while (end < length && !isBlank(static_cast<unsigned char>(text[end]))) ++end;
  addIdentifier(item, field, start, static_cast<size_t>(text + end - start));
}

// Pages as EndNote keeps them often have a typographic hyphen or dash
// ("187‐192"): each stands for the ASCII one.
void takeDashedPages(FullItem& item, ItemField field, const char* text, size_t length) {
  char pages[256];
  size_t out = 0;
  for (size_t i = 0; i < length && out < sizeof pages; ++i) {
    // Past the end it gives 0, so a dash cut off by the end of the text is not read beyond it and
    // its bytes are copied as they stand.
    auto byte = [&](size_t at) { return at < length ? static_cast<unsigned char>(text[at]) : 0; };
    // U+2010 to U+2015 and the minus sign U+2212.
    bool dash = byte(i) == 0xE2 && ((byte(i + 1) == 0x80 && byte(i + 2) >= 0x90 && byte(i + 2) <= 0x95) ||
                                    (byte(i + 1) == 0x88 && byte(i + 2) == 0x92));
    pages[out++] = dash ? '-' : text[i];
    // With the loop's own step this passes all three bytes of the dash: "187‐192" goes in as 9
    // bytes and comes out as 7.
    if (dash) i += 2;
  }
  // A full buffer may have cut the text, so the pages then go on unchanged, their dashes as they
  // came. Exactly 256 bytes count as full too.
  if (out == sizeof pages) return addPages(item, field, text, length);
  addPages(item, field, pages, out);
}

// The tags are those the entries were stored under above. "date" is the one addIsoDate builds; the
// raw "da" has no row, nor has "recno".
constexpr TagMapping mappings[] = {
    {"db", DatabaseField, addIdentifier},
    {"type", PublicationTypeField, takeAsIs},
    {"au", AuthorField, takeName},
    {"a2", EditorField, takeName},
    {"ti", TitleField, takeAsIs},
    {"bt", BookTitleField, takeAsIs},
    {"jo", JournalField, addIdentifier},
    {"jf", JournalField, addIdentifier},
    {"ja", AbbreviationField, addIdentifier},
    {"py", YearField, takeYear},
    {"date", DateField, takeAsIs},
    {"pg", StartPageField, takeDashedPages},
    {"vol", VolumeField, takeAsIs},
    {"num", IssueField, takeAsIs},
    {"edition", EditionField, takeAsIs},
    {"sn", IsbnField, takeSerialNumber},
    {"doi", DoiField, takeDoiText},
    {"an", AccessionField, addIdentifier},
    {"kw", KeywordField, takeAsIs},
    {"ab", AbstractField, takeAsIs},
    {"ur", UrlField, addIdentifier},
    {"la", LanguageField, addIdentifier},
    {"ad", AffiliationField, takeAsIs},
    {"pb", PublisherField, takeAsIs},
    {"pp", PlaceField, takeAsIs},
};
}  // namespace

extern constinit const ItemRules endnoteXmlRules = makeItemRules(mappings);

void readEndnoteXml(Conversion& conversion) {
  EndnoteReader reader;
  // The initialisers go by position, so they have to follow the order of XmlInput's members. The
  // callbacks reach reader through its address here, so it has to outlive readXml.
  XmlInput input{conversion, {elementNames, elementCount, openElement, closeElement}, &reader, {}, {}, false, 0, 0,
                 false, nullptr, {}};
  readXml(input);
}
