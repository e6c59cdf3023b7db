#include "formats/format_detect.h"

#include <cstdio>
#include <cstring>

#include "record/char_class.h"
#include "formats/format_table.h"
#include "formats/table_columns.h"
#include "formats/line_tags.h"
#include "platform/byte_scan.h"
#include "platform/text_stream.h"

namespace {
constexpr unsigned char ctrlZ = 26;

struct Line {
  const unsigned char* text;
  size_t length;
};

// Lines end at LF, CR LF or a lone CR: the stream may hand over either kind.
struct LineScanner {
  const unsigned char* text;
  size_t length;
  size_t at = 0;
  bool next(Line& line) {
    if (at >= length) return false;
    size_t end = at;
    while (end < length && text[end] != '\n' && text[end] != '\r') ++end;
    line = {text + at, end - at};
    if (end < length && text[end] == '\r') ++end;
    if (end < length && text[end] == '\n') ++end;
    at = end;
    return true;
  }
};

bool isUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool isTagCharacter(unsigned char c) { return isUpper(c) || isDigit(c); }
unsigned char at(const Line& line, size_t i) { return i < line.length ? line.text[i] : '\0'; }
bool startsWith(const Line& line, const char* prefix) {
  size_t n = std::strlen(prefix);
  return line.length >= n && std::memcmp(line.text, prefix, n) == 0;
}

bool isBlankLine(const Line& line) {
  for (size_t i = 0; i < line.length; ++i)
    if (line.text[i] != ' ' && line.text[i] != '\t') return false;
  return true;
}

// The MEDLINE style: "PMID- ", "AU  - ", "AU - ", "TI-": two to four tag
// characters padded with blanks up to a dash in the third to fifth column,
// then a blank or the line end. Ovid writes the same with one blank before
// it. Gives the tag's first column, or -1.
int dashTagStart(const Line& line) {
  size_t start = at(line, 0) == ' ' ? 1 : 0;
  size_t i = start;
  while (i - start < 4 && isTagCharacter(at(line, i))) ++i;
  if (i - start < 2 || !isUpper(at(line, start))) return -1;
  while (at(line, i) == ' ' && i - start < 4) ++i;
  if (at(line, i) != '-' || i - start < 2) return -1;
  unsigned char after = at(line, i + 1);
  return after == ' ' || after == '\0' ? static_cast<int>(start) : -1;
}

bool dashTagIs(const Line& line, const char* tag) {
  int start = dashTagStart(line);
  size_t n = std::strlen(tag);
  return start >= 0 && line.length > start + n && std::memcmp(line.text + start, tag, n) == 0 &&
         !isTagCharacter(line.text[start + n]);
}

// ERIC and PsycLit: "AU:", "DEM:", two to four tag characters and a colon.
bool isColonTag(const Line& line) {
  if (!isUpper(at(line, 0))) return false;
  size_t i = 1;
  while (i < 4 && isTagCharacter(at(line, i))) ++i;
  return i >= 2 && at(line, i) == ':';
}

// BRS/Colleague: two tag letters, blanks and the text, no dash between.
bool isBrsTag(const Line& line) {
  if (!isUpper(at(line, 0)) || !isUpper(at(line, 1)) || at(line, 2) != ' ') return false;
  size_t i = 2;
  while (at(line, i) == ' ') ++i;
  return at(line, i) != '\0' && at(line, i) != '-';
}

// The text after a colon tag, its blanks skipped.
Line colonText(const Line& line) {
  size_t i = 0;
  while (i < line.length && line.text[i] != ':') ++i;
  ++i;
  while (i < line.length && line.text[i] == ' ') ++i;
  return i < line.length ? Line{line.text + i, line.length - i} : Line{line.text, 0};
}

// What only ERIC writes: "DEM:" and "IDM:" lines (major descriptors and
// identifiers), and its accession numbers "AN: EJ..." and "AN: ED...".
bool isEricMark(const Line& line) {
  if (startsWith(line, "DEM:") || startsWith(line, "IDM:")) return true;
  Line number = colonText(line);
  return startsWith(line, "AN:") && (startsWith(number, "EJ") || startsWith(number, "ED")) &&
         isDigit(at(number, 2));
}

// What only PsycLit writes: key phrases, population and age group lines,
// and accession numbers "AN: 74-12345".
bool isPsycLitMark(const Line& line) {
  if (startsWith(line, "KP:") || startsWith(line, "PO:") || startsWith(line, "AG:")) return true;
  Line number = colonText(line);
  return startsWith(line, "AN:") && isDigit(at(number, 0)) && isDigit(at(number, 1)) && at(number, 2) == '-';
}

// Ovid's display numbers its records: "<1>", "<7. >".
bool isOvidNumber(const Line& line) {
  size_t i = at(line, 0) == ' ' ? 1 : 0;
  if (at(line, i) != '<' || !isDigit(at(line, i + 1))) return false;
  ++i;
  while (isDigit(at(line, i)) || at(line, i) == '.' || at(line, i) == ' ') ++i;
  return at(line, i) == '>';
}

// A BibTeX entry's first line: "@article{key,", "@STRING (", blanks allowed.
bool isBibtexEntry(const Line& line) {
  size_t i = 0;
  while (at(line, i) == ' ' || at(line, i) == '\t') ++i;
  if (at(line, i) != '@') return false;
  size_t letters = ++i;
  while (isUpper(static_cast<unsigned char>(at(line, i) & ~0x20))) ++i;
  if (i == letters) return false;
  while (at(line, i) == ' ' || at(line, i) == '\t') ++i;
  return at(line, i) == '{' || at(line, i) == '(';
}

struct Tally {
  int lines = 0;  // lines that are not blank
  int dash = 0;
  int colon = 0;
  int brs = 0;
  int ericMarks = 0;
  int psycLitMarks = 0;
  bool pmid = false;
  bool risType = false;
  bool wosType = false;    // "PT J", the publication type line
  bool wosEnd = false;     // "ER", the end of a record
  bool wosHeader = false;  // "FN ..." and "VR 1.0" at the top
  bool ovidNumber = false;
  int bibtexEntries = 0;
  bool ovidVersion = false;  // "VN  - Ovid Technologies"
  bool ovidLabel = false;    // "Authors", a label of Ovid's display with labels
  char ovidDatabase[databaseTextSize] = "";
  DatabaseClues ris{};  // what RIS's lines tell of the database
};

// What RIS's and Ovid's lines tell of the database that wrote the file.
void tallyDatabase(const Line& line, Tally& tally) {
  const char* text = reinterpret_cast<const char*>(line.text);
  tally.ovidLabel |= ovidLabelTag(text, line.length) != nullptr;
  LineTag tag;
  if (findDashTag(text, line.length, 2, false, tag))
    noteRisClue(tally.ris, text + tag.tagStart, text + tag.textStart, line.length - tag.textStart);
  else
    noteRisGapLine(tally.ris, text, line.length);
  if (!findDashTag(text, line.length, 4, true, tag)) return;
  const char* value = text + tag.textStart;
  size_t length = line.length - tag.textStart;
  constexpr char ovid[] = "Ovid Technologies";
  if (isTag(text, tag, "VN") && length >= sizeof ovid - 1 && std::memcmp(value, ovid, sizeof ovid - 1) == 0)
    tally.ovidVersion = true;
  if (isTag(text, tag, "DB") && !tally.ovidDatabase[0]) {
    size_t kept = length < databaseTextSize ? length : databaseTextSize - 1;
    std::memcpy(tally.ovidDatabase, value, kept);
    tally.ovidDatabase[kept] = '\0';
  }
}

void tallyLine(const Line& line, Tally& tally) {
  if (isBlankLine(line)) return;
  tallyDatabase(line, tally);
  bool first = tally.lines++ == 0;
  if (dashTagStart(line) >= 0) {
    ++tally.dash;
    tally.pmid |= dashTagIs(line, "PMID");
    tally.risType |= dashTagIs(line, "TY");
  } else if (isColonTag(line)) {
    ++tally.colon;
    tally.ericMarks += isEricMark(line);
    tally.psycLitMarks += isPsycLitMark(line);
  } else if (isBrsTag(line)) {
    ++tally.brs;
    tally.wosType |= startsWith(line, "PT ") && line.length == 4 && isUpper(line.text[3]);
    tally.wosHeader |= (first && startsWith(line, "FN ")) || startsWith(line, "VR 1.0");
  } else if (line.length == 2 && startsWith(line, "ER")) {
    tally.wosEnd = true;
  } else {
    tally.ovidNumber |= isOvidNumber(line);
    tally.bibtexEntries += isBibtexEntry(line);
  }
}

bool isTagLine(const Line& line) { return dashTagStart(line) >= 0 || isColonTag(line) || isBrsTag(line); }

// The reference that opens a comma-delimited file, read as the
// comma-delimited reader reads it: quoted fields separated by commas, each
// ending at its next double quote; ten of them, then a line end or the end.
struct CommaStart {
  bool tenFields = false;
  bool blankLines = false;  // a blank line follows the reference, or it runs over several lines
  bool yearWithoutDigit = false;
};

CommaStart readCommaStart(const unsigned char* text, size_t length, size_t p) {
  CommaStart result;
  int fields = 0;
  bool spread = false;
  auto lineEndAt = [&](size_t i) -> size_t {  // the length of a line end at i, 0 when none
    if (i < length && text[i] == '\n') return 1;
    if (i < length && text[i] == '\r') return i + 1 < length && text[i + 1] == '\n' ? 2 : 1;
    return 0;
  };
  while (p < length && text[p] == '"') {
    const void* close = std::memchr(text + p + 1, '"', length - p - 1);
    if (!close) return result;
    size_t start = p + 1;
    p = static_cast<size_t>(static_cast<const unsigned char*>(close) - text) + 1;
    if (++fields == 4 && p - 1 > start) {
      result.yearWithoutDigit = true;
      for (size_t i = start; i < p - 1; ++i)
        if (isDigit(text[i])) result.yearWithoutDigit = false;
    }
    if (fields > 10) return result;
    if (p < length && text[p] == ',') {
      ++p;
      continue;
    }
    size_t end = lineEndAt(p);
    if (end == 0 && p < length) return result;
    p += end;
    bool blankNext = lineEndAt(p) > 0;
    if (fields == 10) {
      result.tenFields = true;
      result.blankLines = blankNext || spread;
      return result;
    }
    // Fewer than ten fields on the line: the reference goes on only where
    // blank lines separate references.
    if (blankNext) return result;
    spread = true;
  }
  return result;
}

// Reads one row of a table, quoted fields as spreadsheets write them,
// delimited by delimiter, and gives its number of fields; named tells
// whether each holds a name (not empty, not a number).
size_t csvRecordFields(const unsigned char* text, size_t length, size_t& p, char delimiter, bool& named) {
  size_t fields = 0;
  named = true;
  for (;;) {
    ++fields;
    size_t start = p;
    bool letters = false;
    if (p < length && text[p] == '"') {
      for (++p; p < length; ++p) {
        if (text[p] == '"' && (p + 1 >= length || text[p + 1] != '"')) break;
        if (text[p] == '"') ++p;
        letters |= !isDigit(text[p]);
      }
      ++p;
    }
    while (p < length && text[p] != delimiter && text[p] != '\n' && text[p] != '\r') {
      letters |= !isDigit(text[p]) && text[p] != ' ';
      ++p;
    }
    bool atLineEnd = p >= length || text[p] == '\n' || text[p] == '\r';
    // Web of Science ends each line with one tab more: no column of its own.
    if (p == start && atLineEnd && fields > 1) {
      --fields;
      break;
    }
    if (p == start || !letters) named = false;
    if (atLineEnd) break;
    ++p;
  }
  while (p < length && (text[p] == '\r' || text[p] == '\n')) ++p;
  return fields;
}

// A table with its column names in the first row, delimited by commas or
// by tabs, whichever the first line holds more of: at least two named
// columns, and a next row (when the window holds one) of two fields or more
// (exports often end a row with one delimiter more than the header has).
bool isHeaderTable(const unsigned char* text, size_t length, size_t p) {
  const void* lineEnd = std::memchr(text + p, '\n', length - p);
  size_t end = lineEnd ? static_cast<size_t>(static_cast<const unsigned char*>(lineEnd) - text) : length;
  size_t commas = 0, tabs = 0;
  for (size_t i = p; i < end; ++i) {
    commas += text[i] == ',';
    tabs += text[i] == '\t';
  }
  char delimiter = tabs > commas ? '\t' : ',';
  bool named = false;
  size_t columns = csvRecordFields(text, length, p, delimiter, named);
  if (columns < 2 || !named) return false;
  if (p >= length) return true;
  bool ignored = false;
  return csvRecordFields(text, length, p, delimiter, ignored) >= 2;
}

bool holds(const unsigned char* text, size_t length, const char* marker) {
  const char* start = reinterpret_cast<const char*>(text);
  return findBytes(start, start + length, marker, std::strlen(marker)) != nullptr;
}

// An XML document: a declaration, a doctype or comment, or the root
// element of one of the two exports (Ovid's "<1>" is no element).
bool isXml(const unsigned char* text, size_t length) {
  size_t p = 0;
  while (p < length && (text[p] == ' ' || text[p] == '\t' || text[p] == '\n' || text[p] == '\r')) ++p;
  Line rest{text + p, length - p};
  return startsWith(rest, "<?xml") || startsWith(rest, "<!") || startsWith(rest, "<xml>") ||
         startsWith(rest, "<Pubmed");
}

DetectedFormat readable(InputFormat format) {
  return {Detection::Readable, format, false, inputFormatInfo(format).name, ""};
}
DetectedFormat readableOf(InputFormat format, const char* database) {
  DetectedFormat detected = readable(format);
  std::snprintf(detected.database, sizeof detected.database, "%s", database);
  return detected;
}
}  // namespace

DetectedFormat detectFormat(const unsigned char* text, size_t length) {
  if (length > detectionWindow) length = detectionWindow;
  if (const void* stop = std::memchr(text, ctrlZ, length))
    length = static_cast<size_t>(static_cast<const unsigned char*>(stop) - text);
  // The stream skips a UTF-8 byte-order mark; a caller with the file's own
  // bytes gets the same answer.
  if (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
    text += 3;
    length -= 3;
  }
  if (isXml(text, length)) {
    // The root names PubMed's; EndNote's export holds <xml><records>.
    if (holds(text, length, "<PubmedArticleSet") || holds(text, length, "<PubmedArticle>") ||
        holds(text, length, "<PubmedBookArticle>"))
      return readable(InputFormat::PubmedXml);
    if (holds(text, length, "<records>")) return readable(InputFormat::EndnoteXml);
    return {Detection::Unknown, InputFormat::CommaDelimited, false, "", ""};
  }
  Tally tally;
  LineScanner scanner{text, length};
  Line line;
  Line firstLine{text, 0};
  size_t firstAt = 0;
  bool firstFound = false;
  while (scanner.next(line)) {
    if (!firstFound && !isBlankLine(line)) {
      firstFound = true;
      firstLine = line;
      firstAt = static_cast<size_t>(line.text - text);
    }
    tallyLine(line, tally);
  }
  if (tally.wosHeader || (tally.wosType && tally.wosEnd)) return readable(InputFormat::WebOfScience);
  if (tally.risType) {
    char database[sizeof DetectedFormat{}.database];
    nameDatabase(tally.ris, database, sizeof database);
    return readableOf(InputFormat::Ris, database);
  }
  // Ovid's display numbers its records ("<1. >") and names itself: it goes
  // before the MEDLINE test, which its dash tags would pass.
  if (tally.ovidVersion || (tally.ovidNumber && (tally.dash > 0 || tally.ovidLabel)))
    return readableOf(InputFormat::Ovid, tally.ovidDatabase);
  // Entries, and no more than a stray line of a tagged format.
  if (tally.bibtexEntries > 0 && tally.dash + tally.colon + tally.brs < 2) return readable(InputFormat::Bibtex);
  if (firstFound && !isTagLine(firstLine)) {
    CommaStart comma = readCommaStart(text, length, firstAt);
    if (comma.tenFields && !comma.yearWithoutDigit) {
      DetectedFormat detected = readable(InputFormat::CommaDelimited);
      detected.blankLineSeparated = comma.blankLines;
      return detected;
    }
    if (comma.tenFields || isHeaderTable(text, length, firstAt)) {
      // The database that wrote it, told from its column names.
      const char* header = reinterpret_cast<const char*>(firstLine.text);
      const TableDatabase& database = tableDatabase(header, firstLine.length, tableDelimiter(header, firstLine.length));
      DetectedFormat detected = readableOf(InputFormat::Table, database.detected);
      detected.name = "table";  // "table (Scopus)": the menus' name is the output's too
      return detected;
    }
  }
  // A format needs two of its tag lines, or one where the window holds a
  // single line (one long abstract, say).
  int least = tally.lines > 1 ? 2 : 1;
  if (tally.pmid || (tally.dash >= least && tally.dash >= tally.colon && tally.dash >= tally.brs))
    return readable(InputFormat::Medline);
  if (tally.colon >= least && tally.colon >= tally.brs)
    // A tie goes to PsycLit: the ERIC reader has rules that fit ERIC's
    // records alone (the DEM: tag, "v30 n2 p112-18" sources).
    return readable(tally.ericMarks > tally.psycLitMarks ? InputFormat::Eric : InputFormat::PsycLit);
  if (tally.brs >= least) return readable(InputFormat::BrsColleague);
  return {Detection::Unknown, InputFormat::CommaDelimited, false, "", ""};
}

void nameDetected(const DetectedFormat& detected, char* text, size_t size) {
  if (detected.database[0])
    std::snprintf(text, size, "%s (%s)", detected.name, detected.database);
  else
    std::snprintf(text, size, "%s", detected.name);
}

void describeDetection(const DetectedFormat& detected, char* text, size_t size) {
  if (size == 0) return;
  switch (detected.result) {
    case Detection::Readable:
      std::snprintf(text, size, "%s", detected.name);
      break;
    case Detection::Foreign:
      std::snprintf(text, size, "looks like %s, which Nuvoro does not read", detected.name);
      break;
    case Detection::Unknown:
      std::snprintf(text, size, "not recognised");
      break;
  }
}

DetectedFormat useDetectedFormat() {
  size_t length = 0;
  const unsigned char* start = inputStream.lookAhead(length);
  DetectedFormat detected = detectFormat(start, length);
  if (detected.result == Detection::Readable) {
    appSettings.inputFormat = detected.format;
    appSettings.blankLineSeparated = detected.blankLineSeparated;
  }
  return detected;
}
