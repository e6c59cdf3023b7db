/*
 * Works out from a table's header row which database wrote it, and gives each of its columns a tag
 * that the table reader acts on. Header names and table names meet in the reduced form normalName
 * makes, so case, spaces and quotes do not count. The calls build on one another: tableDelimiter's
 * result goes into tableDatabase, and the reference that returns goes into tableColumnTag with one
 * column name at a time. That reference is a key by its address, which picks the column list to
 * search. The tables are constant, so calls share no changing state and the results stay valid
 * while the program runs.
 */
#include "formats/table_columns.h"

#include <cstring>
#include <iterator>

#include "record/char_class.h"

namespace {
// A column's name as compared: letters and digits, lower case; "Art. No."
// is "artno", "Author(s) ID" is "authorsid".
constexpr size_t nameSize = 48;

// Writes the reduced name to out, which must have room for nameSize bytes, and returns its length
// without the closing null. A name with no letter or digit gives an empty string and 0.
size_t normalName(const char* name, size_t length, char* out) {
  size_t kept = 0;
  // Stopping at nameSize - 1 leaves room for the null. A longer name is cut to its first 47 kept
  // characters, so a name in the tables must be no longer than that to be matched.
  for (size_t i = 0; i < length && kept < nameSize - 1; ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    // In ASCII a capital differs from its small letter by the bit 0x20 alone: 'A' is 0x41, 'a' is
    // 0x61.
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c | 0x20);
    if (isLower(c) || isDigit(c)) out[kept++] = static_cast<char>(c);
  }
  out[kept] = '\0';
  return kept;
}

struct Column {
  const char* name;  // as normalName makes it
  // Several names may share a tag, as "authorkeywords" and "indexkeywords" both give "KW". The
  // table reader copies the tag into a field of fullTagSize bytes, so a new one must fit there.
  const char* tag;
};

// What one database's header is known by and how its columns read. Marks are compared with reduced
// names, so they must be written in that form too: "lensid", not "Lens ID".
struct Profile {
  TableDatabase database;
  const char* marks[3];  // columns that all stand in its header; null ends them
  const Column* columns;
  size_t count;
};

// The names of generic tables and of the RIS-tag headings some tools write.
// A column "source" names the database a record came from, as merged and
// labelled sets write it; "source title" is the journal.
constexpr Column genericColumns[] = {
    {"author", "AU"},        {"authors", "AU"},        {"au", "AU"},          {"a1", "AU"},
    {"editor", "ED"},        {"editors", "ED"},        {"ed", "ED"},          {"a2", "ED"},
    {"title", "TI"},         {"ti", "TI"},             {"t1", "TI"},          {"articletitle", "TI"},
    {"journal", "JO"},       {"journaltitle", "JO"},   {"source", "DB"},      {"sourcetitle", "JO"},
    {"jo", "JO"},            {"jf", "JO"},             {"t2", "JO"},          {"publicationtitle", "JO"},
    {"j2", "J2"},            {"abbreviation", "J2"},   {"journalabbreviation", "J2"},
    {"booktitle", "BT"},     {"bt", "BT"},             {"year", "PY"},        {"py", "PY"},
    {"y1", "PY"},            {"publicationyear", "PY"}, {"date", "DA"},       {"da", "DA"},
    {"volume", "VL"},        {"vl", "VL"},             {"number", "IS"},      {"issue", "IS"},
    {"is", "IS"},            {"pages", "PG"},          {"pg", "PG"},          {"startpage", "SP"},
    {"sp", "SP"},            {"endpage", "EP"},        {"ep", "EP"},          {"doi", "DO"},
    {"do", "DO"},            {"abstract", "AB"},       {"ab", "AB"},          {"n2", "AB"},
    {"isbn", "BN"},          {"issn", "SN"},           {"sn", "SN"},          {"keywords", "KW"},
    {"kw", "KW"},            {"url", "UR"},            {"ur", "UR"},          {"link", "UR"},
    {"pmid", "PM"},          {"pubmedid", "PM"},       {"pmcid", "PMC"},      {"language", "LA"},
    {"la", "LA"},            {"publisher", "PB"},      {"pb", "PB"},          {"address", "CY"},
    {"cy", "CY"},            {"edition", "ET"},        {"et", "ET"},          {"affiliation", "AD"},
    {"affiliations", "AD"},  {"ad", "AD"},             {"type", "PT"},        {"documenttype", "PT"},
    {"ty", "TY"},            {"note", "NT"},           {"notes", "NT"},       {"n1", "NT"},
    {"id", "KY"},            {"key", "KY"},            {"bibtexkey", "KY"},   {"citationkey", "KY"},
    {"an", "AN"},            {"accessionnumber", "AN"}, {"m3", "PT"},
};

// Scopus: "Liu F.; Li C." and, since 2021, "Liu, Fengyuan (57200000000); ...".
constexpr Column scopusColumns[] = {
    {"authors", "AUI"},       {"authorfullnames", "AUF"}, {"title", "TI"},         {"year", "PY"},
    {"sourcetitle", "JO"},    {"abbreviatedsourcetitle", "J2"}, {"volume", "VL"},  {"issue", "IS"},
    {"artno", "AR"},          {"pagestart", "SP"},      {"pageend", "EP"},         {"doi", "DO"},
    {"link", "UR"},           {"affiliations", "AD"},   {"abstract", "AB"},        {"authorkeywords", "KW"},
    {"indexkeywords", "KW"},  {"issn", "SN"},           {"isbn", "BN"},            {"pubmedid", "PM"},
    {"languageoforiginaldocument", "LA"}, {"documenttype", "PT"}, {"publisher", "PB"}, {"editors", "ED"},
    {"eid", "AN"},
};

// PubMed's CSV: "Lim SM, Shiau CWC, Lau Y."; the journal is its abbreviation.
constexpr Column pubmedColumns[] = {
    {"pmid", "PM"},         {"title", "TI"}, {"authors", "AUP"}, {"citation", "CIT"}, {"journalbook", "J2"},
    {"publicationyear", "PY"}, {"pmcid", "PMC"}, {"doi", "DO"},
};

// PubMed's older summary CSV: the authors in "Description".
constexpr Column pubmedSummaryColumns[] = {
    {"title", "TI"}, {"description", "AUP"}, {"details", "CIT"}, {"entrezuid", "PM"},
};

// Lens: "authors" is "AU" here, which the reader splits at semicolons or " and ", while the same
// heading in a Scopus table is "AUI", names with initials.
constexpr Column lensColumns[] = {
    {"lensid", "AN"},        {"title", "TI"},           {"datepublished", "DA"},  {"publicationyear", "PY"},
    {"publicationtype", "PT"}, {"sourcetitle", "JO"},   {"issns", "SN"},          {"publisher", "PB"},
    {"authors", "AU"},       {"abstract", "AB"},        {"volume", "VL"},         {"issuenumber", "IS"},
    {"startpage", "SP"},     {"endpage", "EP"},         {"keywords", "KW"},       {"meshterms", "MH"},
    {"externalurl", "UR"},   {"pmid", "PM"},            {"doi", "DO"},            {"pmcid", "PMC"},
};

// Embase: "Liu J., Zhang Y."
constexpr Column embaseColumns[] = {
    {"title", "TI"},          {"authornames", "AUC"},   {"authoraddresses", "AD"}, {"editors", "ED"},
    {"sourcetitle", "JO"},    {"publicationyear", "PY"}, {"volume", "VL"},         {"issue", "IS"},
    {"firstpage", "SP"},      {"lastpage", "EP"},       {"dateofpublication", "DA"}, {"publicationtype", "PT"},
    {"issn", "SN"},           {"isbn", "BN"},           {"bookpublisher", "PB"},   {"abstract", "AB"},
    {"languageofarticle", "LA"}, {"emtreedrugindexterms", "MH"}, {"emtreemedicalindexterms", "MH"},
    {"authorkeywords", "KW"}, {"embaseaccessionnumber", "AN"}, {"medlinepmid", "PM"}, {"doi", "DO"},
    {"fulltextlink", "UR"},
};

// Web of Science: its two-letter tags as the column names.
constexpr Column wosColumns[] = {
    {"pt", "TY"}, {"au", "AUI"}, {"af", "AUF"}, {"be", "ED"}, {"ca", "AU"},  {"ti", "TI"},  {"so", "JO"},
    {"ji", "J2"}, {"la", "LA"},  {"dt", "PT"},  {"de", "KW"}, {"id", "KW"},  {"ab", "AB"},  {"c1", "AD1"},
    {"pu", "PB"}, {"pi", "CY"},  {"sn", "SN"},  {"ei", "SN"}, {"bn", "BN"},  {"py", "PY"},  {"vl", "VL"},
    {"is", "IS"}, {"bp", "SP"},  {"ep", "EP"},  {"ar", "AR"}, {"di", "DO"},  {"pm", "PM"},  {"ut", "AN"},
};

// Taking the array by reference lets N be deduced from it; a plain pointer would not compile, so a
// count cannot drift from its list.
template <size_t N>
constexpr size_t countOf(const Column (&)[N]) {
  return N;
}

// The first whose marks all stand in the header; the last has none.
constexpr Profile profiles[] = {
    {{"Web of Science", "Web of Science"}, {"pt", "ut", nullptr}, wosColumns, countOf(wosColumns)},
    {{"Lens", "Lens"}, {"lensid", nullptr, nullptr}, lensColumns, countOf(lensColumns)},
    {{"Embase CSV", "Embase"}, {"emtreemedicalindexterms", nullptr, nullptr}, embaseColumns,
     countOf(embaseColumns)},
    {{"Scopus CSV", "Scopus"}, {"eid", "sourcetitle", nullptr}, scopusColumns, countOf(scopusColumns)},
    {{"PubMed CSV", "PubMed"}, {"pmid", "citation", nullptr}, pubmedColumns, countOf(pubmedColumns)},
    {{"PubMed CSV", "PubMed summary"}, {"entrezuid", nullptr, nullptr}, pubmedSummaryColumns,
     countOf(pubmedSummaryColumns)},
    {{"", ""}, {nullptr, nullptr, nullptr}, genericColumns, countOf(genericColumns)},
};

// Whether a column of the header reduces to wanted, which must itself be in reduced form. The
// whole name has to match: "sourcetitle" is not found in "Abbreviated Source Title".
bool holdsColumn(const char* header, size_t length, char delimiter, const char* wanted) {
  size_t start = 0;
  // With "PMID,Title" the first name ends at 4 and the next starts at 5; no delimiter follows, so
  // end is 10, start becomes 11 and the loop ends. The <= also admits the empty name after a
  // trailing delimiter.
  while (start <= length) {
    const void* found = std::memchr(header + start, delimiter, length - start);
    size_t end = found ? static_cast<size_t>(static_cast<const char*>(found) - header) : length;
    char name[nameSize];
    normalName(header + start, end - start, name);
    if (std::strcmp(name, wanted) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Goes through the list in order, so the first entry would win if a name stood in it twice; null
// when the name is not listed.
const char* findTag(const Column* columns, size_t count, const char* name) {
  for (size_t i = 0; i < count; ++i)
    if (std::strcmp(columns[i].name, name) == 0) return columns[i].tag;
  return nullptr;
}
}  // namespace

char tableDelimiter(const char* header, size_t length) {
  size_t commas = 0, tabs = 0;
  for (size_t i = 0; i < length; ++i) {
    // A comparison adds 1 or 0. Equal counts, as in a header of a single column with neither
    // character, end as a comma.
    commas += header[i] == ',';
    tabs += header[i] == '\t';
  }
  return tabs > commas ? '\t' : ',';
}

const TableDatabase& tableDatabase(const char* header, size_t length, char delimiter) {
  // The order decides when a header fits more than one profile: one with "Lens ID", "PMID" and
  // "Citation" is Lens, as that stands before PubMed. The generic profile must stay last, since
  // without marks it fits every header.
  for (const Profile& profile : profiles) {
    bool all = true;
    // Null marks are skipped, so a profile may have fewer than three.
    for (const char* mark : profile.marks)
      if (mark && !holdsColumn(header, length, delimiter, mark)) all = false;
    if (all) return profile.database;
  }
  return profiles[std::size(profiles) - 1].database;
}

// The database must be the very reference tableDatabase returned. A null result is an ordinary
// outcome: the reader then keeps the cell as a note led by the column's name.
const char* tableColumnTag(const TableDatabase& database, const char* name, size_t length) {
  char normal[nameSize];
  normalName(name, length, normal);
  for (const Profile& profile : profiles)
    if (&profile.database == &database) return findTag(profile.columns, profile.count, normal);
  return nullptr;
}
