// PubMed XML (efetch's PubmedArticleSet): each PubmedArticle or
// PubmedBookArticle becomes the entries its MEDLINE download holds, under
// the MEDLINE tags ("FAU", "DP", "MH", "AID"...), so that the MEDLINE rules
// make the same item of the same paper.
#include <cstring>
#include <initializer_list>

#include "formats/readers.h"
#include "formats/xml_input.h"

namespace {
// The pieces of an author, a date or the pages, gathered until the element
// that holds them closes.
enum Part : uint8_t {
  LastName,
  ForeName,
  Initials,
  Suffix,
  CollectiveName,
  Year,
  Month,
  Day,
  Season,
  MedlineDate,
  StartPage,
  EndPage,
  MedlinePgn,
  partCount
};
constexpr const char* partNames[partCount] = {"LastName",   "ForeName", "Initials", "Suffix", "CollectiveName",
                                              "Year",       "Month",    "Day",      "Season", "MedlineDate",
                                              "StartPage",  "EndPage",  "MedlinePgn"};
// The element each part belongs to.
constexpr const char* partHolders[partCount] = {"Author",  "Author",  "Author",    "Author",    "Author",
                                                "PubDate", "PubDate", "PubDate",   "PubDate",   "PubDate",
                                                "Pagination", "Pagination", "Pagination"};

struct PubmedReader {
  bool inArticle = false;
  bool editors = false;  // the author list at hand names the book's editors
  bool major = false;    // the heading or subheading at hand is a major topic
  bool pmcSeen = false;
  char kind[32] = "";    // IdType, EIdType, IssnType of the element at hand
  char label[128] = "";  // the label of the abstract's part at hand
  ByteBuffer parts;
  uint32_t partStart[partCount] = {};
  uint32_t partLength[partCount] = {};
  ByteBuffer value;  // a value made of several elements: a heading, the abstract, a grant, a name
};

PubmedReader& readerOf(XmlInput& input) { return *static_cast<PubmedReader*>(input.reader); }
bool is(const char* name, const char* wanted) { return std::strcmp(name, wanted) == 0; }

void keepAttribute(char* into, size_t size, const char** attributes, const char* name) {
  const char* value = xmlAttribute(attributes, name);
  std::strncpy(into, value ? value : "", size - 1);
  into[size - 1] = '\0';
}

TextView part(const PubmedReader& reader, Part which) {
  return {reader.parts.data + reader.partStart[which], reader.partLength[which]};
}
bool hasPart(const PubmedReader& reader, Part which) { return reader.partLength[which] > 0; }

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

// "2019 Mar 12", "1998 Dec-1999 Jan", "2001 Spring".
void dateEntry(XmlInput& input) {
  PubmedReader& reader = readerOf(input);
  ByteBuffer& value = reader.value;
  value.count = 0;
  if (hasPart(reader, MedlineDate)) {
    addView(value, part(reader, MedlineDate));
  } else {
    for (Part piece : {Year, Season, Month, Day})
      if (hasPart(reader, piece)) addAfter(value, " ", part(reader, piece));
  }
  valueEntry(input, "DP");
}

void pagesEntry(XmlInput& input) {
  PubmedReader& reader = readerOf(input);
  ByteBuffer& value = reader.value;
  value.count = 0;
  if (hasPart(reader, MedlinePgn)) {
    addView(value, part(reader, MedlinePgn));
  } else if (hasPart(reader, StartPage)) {
    addView(value, part(reader, StartPage));
    if (hasPart(reader, EndPage)) addAfter(value, "-", part(reader, EndPage));
  }
  valueEntry(input, "PG");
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
  const char* holder = xmlAncestor(input, 2);
  if (!is(holder, "PubmedData") && !is(holder, "PubmedBookData") && !is(holder, "BookDocument")) return;
  if (is(reader.kind, "pubmed")) return;
  if (!is(reader.kind, "pmc")) return markedEntry(input, "AID", text);
  if (!reader.pmcSeen) entry(input, "PMC", text.text, text.length);
  reader.pmcSeen = true;
}

struct Leaf {
  const char* element;
  const char* parent;  // null: any
  const char* tag;
};

constexpr Leaf leaves[] = {
    {"PMID", "MedlineCitation", "PMID"},
    {"PMID", "BookDocument", "PMID"},
    {"ArticleTitle", nullptr, "TI"},
    {"VernacularTitle", nullptr, "TT"},
    {"Title", "Journal", "JT"},
    {"ISOAbbreviation", "Journal", "ISO"},
    {"MedlineTA", nullptr, "TA"},
    {"NlmUniqueID", nullptr, "JID"},
    {"Country", "MedlineJournalInfo", "PL"},
    {"Volume", nullptr, "VI"},
    {"Issue", "JournalIssue", "IP"},
    {"Language", nullptr, "LA"},
    {"PublicationType", nullptr, "PT"},
    {"Keyword", nullptr, "OT"},
    {"BookTitle", nullptr, "BTI"},
    {"CollectionTitle", nullptr, "CTI"},
    {"PublisherName", nullptr, "PB"},
    {"PublisherLocation", nullptr, "PL"},
    {"ISBN", nullptr, "ISBN"},
    {"Edition", nullptr, "EN"},
    {"CopyrightInformation", "Abstract", "CI"},
    {"CoiStatement", nullptr, "COIS"},
    {"GeneralNote", nullptr, "GN"},
    {"Affiliation", "AffiliationInfo", "AD"},
};

void openElement(XmlInput& input, const char* name, const char** attributes) {
  PubmedReader& reader = readerOf(input);
  if (is(name, "PubmedArticle") || is(name, "PubmedBookArticle")) {
    xmlReferenceStart(input);
    reader.inArticle = true;
    reader.pmcSeen = false;
    return;
  }
  if (!reader.inArticle) return;
  if (is(name, "AuthorList")) {
    const char* type = xmlAttribute(attributes, "Type");
    reader.editors = type && is(type, "editors");
  } else if (is(name, "Author") || is(name, "PubDate") || is(name, "Pagination")) {
    clearParts(reader);
  } else if (is(name, "MeshHeading") || is(name, "Abstract") || is(name, "Grant")) {
    reader.value.count = 0;
  } else if (is(name, "DescriptorName") || is(name, "QualifierName")) {
    const char* major = xmlAttribute(attributes, "MajorTopicYN");
    reader.major = major && is(major, "Y");
  } else if (is(name, "AbstractText")) {
    keepAttribute(reader.label, sizeof reader.label, attributes, "Label");
  } else if (is(name, "ArticleId")) {
    keepAttribute(reader.kind, sizeof reader.kind, attributes, "IdType");
  } else if (is(name, "ELocationID")) {
    keepAttribute(reader.kind, sizeof reader.kind, attributes, "EIdType");
  } else if (is(name, "ISSN")) {
    keepAttribute(reader.kind, sizeof reader.kind, attributes, "IssnType");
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

// The elements made of others; false when name is none of them.
bool closeComposite(XmlInput& input, const char* name, TextView text) {
  PubmedReader& reader = readerOf(input);
  ByteBuffer& value = reader.value;
  if (is(name, "Author")) {
    if (is(xmlAncestor(input, 1), "AuthorList")) authorEntries(input);
  } else if (is(name, "PubDate")) {
    dateEntry(input);
  } else if (is(name, "Pagination")) {
    pagesEntry(input);
  } else if (is(name, "DescriptorName") || is(name, "QualifierName")) {
    if (is(name, "QualifierName")) addText(value, "/");
    if (reader.major) addText(value, "*");
    addView(value, text);
  } else if (is(name, "MeshHeading")) {
    valueEntry(input, "MH");
  } else if (is(name, "AbstractText")) {
    if (!is(xmlAncestor(input, 1), "Abstract")) return true;  // another language's: not MEDLINE's AB
    if (value.count > 0) addText(value, " ");
    if (reader.label[0]) addText(value, reader.label), addText(value, ": ");
    addView(value, text);
  } else if (is(name, "Abstract")) {
    valueEntry(input, "AB");
  } else if (is(name, "GrantID") || is(name, "Acronym") || is(name, "Agency") || is(name, "Country")) {
    if (!is(xmlAncestor(input, 1), "Grant")) return false;
    addAfter(value, "/", text);
  } else if (is(name, "Grant")) {
    valueEntry(input, "GR");
  } else if (is(name, "ELocationID")) {
    markedEntry(input, "LID", text);
  } else if (is(name, "ArticleId")) {
    articleIdEntry(input, text);
  } else if (is(name, "ISSN")) {
    markedEntry(input, "IS", text);
  } else if (is(name, "ISSNLinking")) {
    std::strcpy(reader.kind, "Linking");
    markedEntry(input, "IS", text);
  } else {
    return false;
  }
  return true;
}

size_t closeElement(XmlInput& input, const char* name, char* text, size_t length) {
  PubmedReader& reader = readerOf(input);
  if (is(name, "PubmedArticle") || is(name, "PubmedBookArticle")) {
    if (!reader.inArticle) return 0;
    abbreviationFromIso(input);
    reader.inArticle = false;
    xmlReferenceEnd(input);
    return 0;
  }
  if (!reader.inArticle) return 0;
  TextView squeezed{text, length ? squeezeBlanks(text, length) : 0};
  const char* parent = xmlAncestor(input, 1);
  for (int p = 0; p < partCount; ++p)
    if (is(name, partNames[p]) && is(parent, partHolders[p])) {
      bool kept = append(reader.parts, squeezed.text, squeezed.length);
      reader.partStart[p] = static_cast<uint32_t>(reader.parts.count - (kept ? squeezed.length : 0));
      reader.partLength[p] = kept ? static_cast<uint32_t>(squeezed.length) : 0;
      return 0;
    }
  for (const Leaf& leaf : leaves)
    if (is(name, leaf.element) && (!leaf.parent || is(parent, leaf.parent))) {
      if (squeezed.length > 0) entry(input, leaf.tag, squeezed.text, squeezed.length);
      return 0;
    }
  // Markup inside a text (<i>, <sup>) leaves its text to it.
  return closeComposite(input, name, squeezed) ? 0 : squeezed.length;
}
}  // namespace

void readPubmedXml(Conversion& conversion) {
  PubmedReader reader;
  XmlInput input{conversion, {openElement, closeElement}, &reader, {}, {}, {}, false, 0, 0, false, nullptr};
  readXml(input);
  release(reader.parts);
  release(reader.value);
}
