// PubMed XML (efetch's PubmedArticleSet): each PubmedArticle or
// PubmedBookArticle becomes the entries its MEDLINE download holds, under
// the MEDLINE tags ("FAU", "DP", "MH", "AID"...), so that the MEDLINE rules
// make the same item of the same paper.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "formats/readers.h"
#include "formats/xml_input.h"

namespace {
// The elements the reader knows, in the order of their names below.
enum Element : int {
  PubmedArticle, PubmedBookArticle, MedlineCitation, BookDocument, PubmedData, PubmedBookData, Article,
  Journal, JournalIssue, MedlineJournalInfo, AuthorList, Author, AffiliationInfo, PubDate, Pagination,
  MeshHeading, Abstract, AbstractText, Grant, DescriptorName, QualifierName, ArticleId, ELocationID, ISSN,
  ISSNLinking, GrantID, Acronym, Agency, Country,
  // The pieces of an author, a date and the pages.
  LastName, ForeName, Initials, Suffix, CollectiveName, Year, Month, Day, Season, MedlineDate, StartPage,
  EndPage, MedlinePgn,
  // Elements of a single value.
  PMID, ArticleTitle, VernacularTitle, Title, ISOAbbreviation, MedlineTA, NlmUniqueID, Volume, Issue,
  Language, PublicationType, Keyword, BookTitle, CollectionTitle, PublisherName, PublisherLocation, ISBN,
  Edition, CopyrightInformation, CoiStatement, GeneralNote, Affiliation,
  elementCount
};
constexpr const char* elementNames[] = {
    "PubmedArticle", "PubmedBookArticle", "MedlineCitation", "BookDocument", "PubmedData", "PubmedBookData",
    "Article", "Journal", "JournalIssue", "MedlineJournalInfo", "AuthorList", "Author", "AffiliationInfo",
    "PubDate", "Pagination", "MeshHeading", "Abstract", "AbstractText", "Grant", "DescriptorName",
    "QualifierName", "ArticleId", "ELocationID", "ISSN", "ISSNLinking", "GrantID", "Acronym", "Agency",
    "Country", "LastName", "ForeName", "Initials", "Suffix", "CollectiveName", "Year", "Month", "Day",
    "Season", "MedlineDate", "StartPage", "EndPage", "MedlinePgn", "PMID", "ArticleTitle", "VernacularTitle",
    "Title", "ISOAbbreviation", "MedlineTA", "NlmUniqueID", "Volume", "Issue", "Language", "PublicationType",
    "Keyword", "BookTitle", "CollectionTitle", "PublisherName", "PublisherLocation", "ISBN", "Edition",
    "CopyrightInformation", "CoiStatement", "GeneralNote", "Affiliation",
};
static_assert(sizeof elementNames / sizeof *elementNames == elementCount, "a name for each element");

constexpr int firstPart = LastName;
constexpr int partCount = MedlinePgn - LastName + 1;
// The element that holds each piece.
int holderOf(int part) { return part <= CollectiveName ? Author : part <= MedlineDate ? PubDate : Pagination; }

struct PubmedReader {
  bool inArticle = false;
  bool editors = false;  // the author list at hand names the book's editors
  bool major = false;    // the heading or subheading at hand is a major topic
  bool pmcSeen = false;
  char kind[32] = "";    // IdType, EIdType, IssnType of the element at hand
  char label[128] = "";  // the label of the abstract's part at hand
  ByteBuffer parts;
  size_t partStart[partCount] = {};  // by element - firstPart
  size_t partLength[partCount] = {};
  ByteBuffer value;  // a value made of several elements: a heading, the abstract, a grant, a name
};

PubmedReader& readerOf(XmlInput& input) { return *static_cast<PubmedReader*>(input.reader); }
bool is(const char* name, const char* wanted) { return std::strcmp(name, wanted) == 0; }
bool isArticle(int element) { return element == PubmedArticle || element == PubmedBookArticle; }

void keepAttribute(char* into, size_t size, const char** attributes, const char* name) {
  const char* value = xmlAttribute(attributes, name);
  std::strncpy(into, value ? value : "", size - 1);
  into[size - 1] = '\0';
}

TextView part(const PubmedReader& reader, int which) {
  return {reader.parts.data + reader.partStart[which - firstPart], reader.partLength[which - firstPart]};
}
bool hasPart(const PubmedReader& reader, int which) { return reader.partLength[which - firstPart] > 0; }

void clearParts(PubmedReader& reader) {
  reader.parts.count = 0;
  std::memset(reader.partLength, 0, sizeof reader.partLength);
}

void addText(ByteBuffer& value, const char* text) { appendText(value, text); }
void addView(ByteBuffer& value, TextView view) { append(value, view.text, view.length); }
// Appends piece to the value, after separator when the value holds something.
void addAfter(ByteBuffer& value, const char* separator, TextView piece) {
  if (value.count > 0) addText(value, separator);
  addView(value, piece);
}

void entry(XmlInput& input, const char* tag, const char* text, size_t length) {
  fullRecordEntry(input.conversion.record, tag, std::strlen(tag), text, length);
}
void valueEntry(XmlInput& input, const char* tag) {
  PubmedReader& reader = readerOf(input);
  entry(input, tag, reader.value.data, reader.value.count);
}

// "Smith, John A Jr" and "Smith JA Jr", or the group's name.
void authorEntries(XmlInput& input) {
  PubmedReader& reader = readerOf(input);
  if (hasPart(reader, CollectiveName)) {
    TextView name = part(reader, CollectiveName);
    return entry(input, reader.editors ? "FED" : "CN", name.text, name.length);
  }
  if (!hasPart(reader, LastName)) return;
  ByteBuffer& value = reader.value;
  value.count = 0;
  addView(value, part(reader, LastName));
  if (hasPart(reader, ForeName)) addText(value, ", "), addView(value, part(reader, ForeName));
  if (hasPart(reader, Suffix)) addText(value, " "), addView(value, part(reader, Suffix));
  valueEntry(input, reader.editors ? "FED" : "FAU");
  value.count = 0;
  addView(value, part(reader, LastName));
  if (hasPart(reader, Initials)) addText(value, " "), addView(value, part(reader, Initials));
  if (hasPart(reader, Suffix)) addText(value, " "), addView(value, part(reader, Suffix));
  valueEntry(input, reader.editors ? "ED" : "AU");
}

// A date ("2019 Mar 12", or MEDLINE's own "1998 Dec-1999 Jan") or the pages
// ("244-55", or "244-255" from the start and end page): whole where the
// article gives it so, else its pieces joined.
void joinedEntry(XmlInput& input, const char* tag, int whole, std::initializer_list<int> pieces,
                 const char* separator) {
  PubmedReader& reader = readerOf(input);
  ByteBuffer& value = reader.value;
  value.count = 0;
  if (hasPart(reader, whole)) {
    addView(value, part(reader, whole));
  } else {
    for (int piece : pieces)
      if (hasPart(reader, piece)) addAfter(value, separator, part(reader, piece));
  }
  valueEntry(input, tag);
}

// "10.1000/xyz [doi]": the kind of identifier after it, as MEDLINE marks it.
void markedEntry(XmlInput& input, const char* tag, TextView text) {
  PubmedReader& reader = readerOf(input);
  ByteBuffer& value = reader.value;
  value.count = 0;
  addView(value, text);
  addText(value, " [");
  addText(value, reader.kind);
  addText(value, "]");
  valueEntry(input, tag);
}

// The article's identifiers, not those of the works it cites.
void articleIdEntry(XmlInput& input, TextView text) {
  PubmedReader& reader = readerOf(input);
  int holder = xmlAncestor(input, 2);
  if (holder != PubmedData && holder != PubmedBookData && holder != BookDocument) return;
  if (is(reader.kind, "pubmed")) return;
  if (!is(reader.kind, "pmc")) return markedEntry(input, "AID", text);
  if (!reader.pmcSeen) entry(input, "PMC", text.text, text.length);
  reader.pmcSeen = true;
}

struct Leaf {
  Element element;
  int parent;  // noElement: any
  const char* tag;
};

constexpr Leaf leaves[] = {
    {PMID, MedlineCitation, "PMID"},
    {PMID, BookDocument, "PMID"},
    {ArticleTitle, noElement, "TI"},
    {VernacularTitle, noElement, "TT"},
    {Title, Journal, "JT"},
    {ISOAbbreviation, Journal, "ISO"},
    {MedlineTA, noElement, "TA"},
    {NlmUniqueID, noElement, "JID"},
    {Country, MedlineJournalInfo, "PL"},
    {Volume, noElement, "VI"},
    {Issue, JournalIssue, "IP"},
    {Language, noElement, "LA"},
    {PublicationType, noElement, "PT"},
    {Keyword, noElement, "OT"},
    {BookTitle, noElement, "BTI"},
    {CollectionTitle, noElement, "CTI"},
    {PublisherName, noElement, "PB"},
    {PublisherLocation, noElement, "PL"},
    {ISBN, noElement, "ISBN"},
    {Edition, noElement, "EN"},
    {CopyrightInformation, Abstract, "CI"},
    {CoiStatement, noElement, "COIS"},
    {GeneralNote, noElement, "GN"},
    {Affiliation, AffiliationInfo, "AD"},
};

// Each element's first leaf (those of one element stand together), so that
// a closing element looks at its own leaves only; -1 for none.
struct FirstLeaves {
  int8_t of[elementCount] = {};
  constexpr FirstLeaves() {
    for (int8_t& first : of) first = -1;
    for (size_t i = std::size(leaves); i-- > 0;) of[leaves[i].element] = static_cast<int8_t>(i);
  }
};
constexpr FirstLeaves firstLeaves;

void openElement(XmlInput& input, int element, const char*, const char** attributes) {
  PubmedReader& reader = readerOf(input);
  if (isArticle(element)) {
    xmlReferenceStart(input);
    reader.inArticle = true;
    reader.pmcSeen = false;
    return;
  }
  if (!reader.inArticle) return;
  switch (element) {
    case AuthorList: {
      const char* type = xmlAttribute(attributes, "Type");
      reader.editors = type && is(type, "editors");
      break;
    }
    case Author:
    case PubDate:
    case Pagination:
      clearParts(reader);
      break;
    case MeshHeading:
    case Abstract:
    case Grant:
      reader.value.count = 0;
      break;
    case DescriptorName:
    case QualifierName: {
      const char* major = xmlAttribute(attributes, "MajorTopicYN");
      reader.major = major && is(major, "Y");
      break;
    }
    case AbstractText:
      keepAttribute(reader.label, sizeof reader.label, attributes, "Label");
      break;
    case ArticleId:
    case ELocationID:
    case ISSN:
      keepAttribute(reader.kind, sizeof reader.kind, attributes,
                    element == ArticleId ? "IdType" : element == ELocationID ? "EIdType" : "IssnType");
      break;
    default:
      break;
  }
}

// MEDLINE holds the journal's own abbreviation; the ISO one stands in for
// it where the article has none.
void abbreviationFromIso(XmlInput& input) {
  const FullRecord& record = input.conversion.record;
  const FullEntry* iso = nullptr;
  for (size_t i = 0; i < record.entries.count; ++i) {
    if (is(record.entries.data[i].tag, "TA")) return;
    if (is(record.entries.data[i].tag, "ISO")) iso = &record.entries.data[i];
  }
  if (!iso) return;
  ByteBuffer& value = readerOf(input).value;
  value.count = 0;
  append(value, record.text.data + iso->offset, iso->length);
  valueEntry(input, "TA");
}

// The elements made of others; false when element is none of them.
bool closeComposite(XmlInput& input, int element, TextView text) {
  PubmedReader& reader = readerOf(input);
  ByteBuffer& value = reader.value;
  switch (element) {
    case Author:
      if (xmlAncestor(input, 1) == AuthorList) authorEntries(input);
      return true;
    case PubDate:
      joinedEntry(input, "DP", MedlineDate, {Year, Season, Month, Day}, " ");
      return true;
    case Pagination:
      joinedEntry(input, "PG", MedlinePgn, {StartPage, EndPage}, "-");
      return true;
    case QualifierName:
      addText(value, "/");
      [[fallthrough]];
    case DescriptorName:
      if (reader.major) addText(value, "*");
      addView(value, text);
      return true;
    case MeshHeading:
      valueEntry(input, "MH");
      return true;
    case AbstractText:
      if (xmlAncestor(input, 1) != Abstract) return true;  // another language's: MEDLINE keeps it apart
      if (value.count > 0) addText(value, " ");
      if (reader.label[0]) addText(value, reader.label), addText(value, ": ");
      addView(value, text);
      return true;
    case Abstract:
      valueEntry(input, "AB");
      return true;
    case GrantID:
    case Acronym:
    case Agency:
    case Country:
      if (xmlAncestor(input, 1) == Grant) addAfter(value, "/", text);
      return true;
    case Grant:
      valueEntry(input, "GR");
      return true;
    case ELocationID:
      markedEntry(input, "LID", text);
      return true;
    case ArticleId:
      articleIdEntry(input, text);
      return true;
    case ISSN:
      markedEntry(input, "IS", text);
      return true;
    case ISSNLinking:
      std::strcpy(reader.kind, "Linking");
      markedEntry(input, "IS", text);
      return true;
    default:
      return false;
  }
}

size_t closeElement(XmlInput& input, int element, const char*, char* text, size_t length) {
  PubmedReader& reader = readerOf(input);
  if (isArticle(element)) {
    if (!reader.inArticle) return 0;
    abbreviationFromIso(input);
    reader.inArticle = false;
    xmlReferenceEnd(input);
    return 0;
  }
  if (!reader.inArticle) return 0;
  TextView squeezed{text, length ? squeezeBlanks(text, length) : 0};
  int parent = xmlAncestor(input, 1);
  if (element >= firstPart && element < firstPart + partCount && parent == holderOf(element)) {
    bool kept = append(reader.parts, squeezed.text, squeezed.length);
    reader.partStart[element - firstPart] = reader.parts.count - (kept ? squeezed.length : 0);
    reader.partLength[element - firstPart] = kept ? squeezed.length : 0;
    return 0;
  }
  constexpr int leafCount = static_cast<int>(std::size(leaves));
  for (int i = element >= 0 ? firstLeaves.of[element] : -1; i >= 0 && i < leafCount && leaves[i].element == element; ++i)
    if (leaves[i].parent == noElement || parent == leaves[i].parent) {
      if (squeezed.length > 0) entry(input, leaves[i].tag, squeezed.text, squeezed.length);
      return 0;
    }
  // Markup inside a text (<i>, <sup>) leaves its text to it.
  return closeComposite(input, element, squeezed) ? 0 : squeezed.length;
}
}  // namespace

void readPubmedXml(Conversion& conversion) {
  PubmedReader reader;
  XmlInput input{conversion, {elementNames, elementCount, openElement, closeElement}, &reader, {}, {}, false, 0, 0,
                 false, nullptr, {}};
  readXml(input);
  release(reader.parts);
  release(reader.value);
}
