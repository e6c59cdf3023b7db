// A table with its column names in the first row, as databases export it:
// comma- or tab-delimited, cells quoted with doubled quotes inside, a
// quoted cell running over line ends. Each row is one reference, its cells
// entries under the tags the database's column names give (table_columns).
#include <cstring>

#include "formats/item_rules.h"
#include "formats/readers.h"
#include "formats/table_columns.h"
#include "platform/byte_scan.h"
#include "platform/text_stream.h"
#include "record/char_class.h"
#include "record/cut_report.h"
#include "record/flat_buffer.h"
#include "record/full_record.h"

namespace {
// The tag of a column nobody maps: its entry is "Name: text".
constexpr char noteTag[] = "XC";

struct Column {
  char tag[fullTagSize];  // empty for a column nobody maps
  uint32_t tagLength;
  uint32_t nameOffset;
  uint32_t nameLength;
};

// A cell: where it stands in the line at hand, or, made of more than one
// piece (quotes doubled inside, a line end inside), in held from start.
struct Cell {
  const char* text;  // null: in held
  uint32_t start;
  uint32_t length;
};

struct TableRows {
  char delimiter = ',';
  bool quoted = false;  // a quoted cell goes on in the next line
  ByteBuffer held;
  FlatArray<Cell> cells;
  ByteBuffer names;
  FlatArray<Column> columns;
  ByteBuffer note;
};

// A new cell; one of a row that runs over lines is held from the start,
// as its lines go one by one.
void startCell(TableRows& rows, bool hold) {
  push(rows.cells, Cell{hold ? nullptr : "", static_cast<uint32_t>(rows.held.count), 0});
}

// A piece of the cell under way: the first stays in the line, unless the
// row is held; a second holds the cell.
inline void addPiece(TableRows& rows, const char* from, size_t length) {
  if (length == 0 || rows.cells.count == 0) return;
  Cell& cell = rows.cells.data[rows.cells.count - 1];
  if (cell.text && cell.length == 0) {
    cell.text = from;
    cell.length = static_cast<uint32_t>(length);
    return;
  }
  if (cell.text) {
    cell.start = static_cast<uint32_t>(rows.held.count);
    append(rows.held, cell.text, cell.length);
    cell.text = nullptr;
  }
  append(rows.held, from, length);
  cell.length += static_cast<uint32_t>(length);
}

// Adds a line's cells to the row; false while a quoted cell goes on into
// the next line, whose line end it holds.
bool addLine(TableRows& rows, const char* text, size_t length, bool hold) {
  const char* at = text;
  const char* end = text + length;
  for (;;) {
    if (!rows.quoted) {
      startCell(rows, hold);
      if (at < end && *at == '"') {
        rows.quoted = true;
        ++at;
      }
    }
    while (rows.quoted) {
      const char* quote = static_cast<const char*>(std::memchr(at, '"', static_cast<size_t>(end - at)));
      if (!quote) {
        addPiece(rows, at, static_cast<size_t>(end - at));
        addPiece(rows, "\n", 1);
        return false;
      }
      addPiece(rows, at, static_cast<size_t>(quote - at));
      at = quote + 1;
      if (at < end && *at == '"') {
        addPiece(rows, at, 1);
        ++at;
      } else {
        rows.quoted = false;
      }
    }
    // An empty cell, or a quoted one's end, stands right at its delimiter.
    const char* stop = at < end && *at == rows.delimiter ? at : static_cast<const char*>(std::memchr(at, rows.delimiter, static_cast<size_t>(end - at)));
    if (!stop) stop = end;
    addPiece(rows, at, static_cast<size_t>(stop - at));
    if (stop == end) return true;
    at = stop + 1;
  }
}

void startRow(TableRows& rows) {
  rows.held.count = 0;
  rows.cells.count = 0;
  rows.quoted = false;
}

TextView cellText(const TableRows& rows, size_t cell) {
  const Cell& at = rows.cells.data[cell];
  return {at.text ? at.text : rows.held.data + at.start, at.length};
}

bool rowIsBlank(const TableRows& rows) {
  for (size_t i = 0; i < rows.cells.count; ++i) {
    TextView cell = cellText(rows, i);
    for (size_t k = 0; k < cell.length; ++k)
      if (!isBlank(static_cast<unsigned char>(cell.text[k]))) return false;
  }
  return true;
}

void readHeader(TableRows& rows, const TableDatabase& database) {
  for (size_t i = 0; i < rows.cells.count; ++i) {
    TextView name = cellText(rows, i);
    Column column{{}, 0, static_cast<uint32_t>(rows.names.count), static_cast<uint32_t>(name.length)};
    if (const char* tag = tableColumnTag(database, name.text, name.length)) {
      column.tagLength = static_cast<uint32_t>(std::strlen(tag));
      std::memcpy(column.tag, tag, column.tagLength);
    }
    append(rows.names, name.text, name.length);
    push(rows.columns, column);
  }
}

// The row's cells as the record's entries; cells past the last column (an
// export's trailing delimiter) are dropped.
void keepRow(Conversion& conversion, TableRows& rows, const TableDatabase& database) {
  fullRecordClear(conversion.record);
  for (size_t i = 0; i < rows.cells.count && i < rows.columns.count; ++i) {
    TextView cell = cellText(rows, i);
    const Column& column = rows.columns.data[i];
    // R's tables write NA where a value is missing.
    if (cell.length == 0 || (cell.length == 2 && std::memcmp(cell.text, "NA", 2) == 0)) continue;
    if (column.tagLength) {
      fullRecordCleanEntry(conversion.record, column.tag, column.tagLength, cell.text, cell.length);
      continue;
    }
    rows.note.count = 0;
    if (column.nameLength) append(rows.note, rows.names.data + column.nameOffset, column.nameLength);
    append(rows.note, ": ", 2);
    append(rows.note, cell.text, cell.length);
    fullRecordCleanEntry(conversion.record, noteTag, sizeof noteTag - 1, rows.note.data, rows.note.count);
  }
  if (database.name[0]) fullRecordCleanEntry(conversion.record, "DB", 2, database.name, std::strlen(database.name));
}

void release(TableRows& rows) {
  release(rows.held);
  release(rows.cells);
  release(rows.names);
  release(rows.columns);
  release(rows.note);
}

// "; "-separated names; a name without a comma is "Liu F.", a surname and
// initials. Scopus follows a full name with its author number: "(57200000000)".
void takeName(FullItem& item, ItemField field, const char* text, size_t length) {
  while (length > 0 && isBlank(static_cast<unsigned char>(text[length - 1]))) --length;
  if (length > 0 && text[length - 1] == ')') {
    size_t open = length;
    while (open > 0 && text[open - 1] != '(') --open;
    bool number = open > 0 && open < length - 1;
    for (size_t i = open; number && i < length - 1; ++i) number = isDigit(static_cast<unsigned char>(text[i]));
    if (number) length = open - 1;
  }
  if (std::memchr(text, ',', length)) return addValue(item, field, text, length);
  while (length > 0 && *text == ' ') ++text, --length;
  takeInitials(item, field, text, length);
}

void takeSemicolonNames(FullItem& item, ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, ";", item, field, takeName);
}

// PubMed: "Lim SM, Shiau CWC, Lau Y.": the full stop ends the list.
void takePubmedNames(FullItem& item, ItemField field, const char* text, size_t length) {
  if (length > 0 && text[length - 1] == '.') --length;
  forEachPiece(text, length, ",", item, field, takeName);
}

void takeCommaNames(FullItem& item, ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, ",", item, field, takeName);
}

// A generic table's names, "Surname, Given" joined by semicolons or by " and ".
void takeJoinedNames(FullItem& item, ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, std::memchr(text, ';', length) ? ";" : " and ", item, field, takeAsIs);
}

void takeNumbers(FullItem& item, ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, std::memchr(text, ';', length) ? ";" : ",", item, field,
               [](FullItem& into, ItemField to, const char* piece, size_t pieceLength) {
                 while (pieceLength > 0 && *piece == ' ') ++piece, --pieceLength;
                 takeFirstWord(into, to, piece, pieceLength);
               });
}

bool startsWith(const char* text, size_t length, const char* prefix) {
  size_t n = std::strlen(prefix);
  return length >= n && std::memcmp(text, prefix, n) == 0;
}

// "https://doi.org/10.1186/x" is the DOI "10.1186/x".
void takeTableDoi(FullItem& item, ItemField field, const char* text, size_t length) {
  for (const char* prefix : {"https://doi.org/", "http://dx.doi.org/", "https://dx.doi.org/", "doi:"})
    if (startsWith(text, length, prefix)) {
      text += std::strlen(prefix);
      length -= std::strlen(prefix);
    }
  addIdentifier(item, field, text, length);
}

// "PMID:31301691" or the number alone.
void takePmid(FullItem& item, ItemField field, const char* text, size_t length) {
  if (startsWith(text, length, "PMID:")) text += 5, length -= 5;
  addIdentifier(item, field, text, length);
}

// "2022/03/01" is "2022-03-01"; a date of another form stands as it is.
void takeDate(FullItem& item, ItemField field, const char* text, size_t length) {
  size_t start = derivedStart(item);
  for (size_t i = 0; i < length; ++i) addPiece(item, text[i] == '/' ? "-" : text + i, 1);
  addDerived(item, field, start);
}

const char* findText(const char* from, const char* end, const char* text) {
  return findBytes(from, end, text, std::strlen(text));
}

// PubMed's citation: "Behav Ther. 2022 Mar;53(2):334-347. doi: 10.1016/x. Epub
// 2021 Oct 12." gives the journal's abbreviation, the year, the volume,
// issue and pages, and the DOI, where the columns leave them open.
void takeCitation(FullItem& item, ItemField, const char* text, size_t length) {
  const char* end = text + length;
  const char* stop = findText(text, end, ". ");
  if (!stop) return;
  if (!hasValue(item, AbbreviationField)) addValue(item, AbbreviationField, text, static_cast<size_t>(stop - text));
  const char* date = stop + 2;
  const char* dateEnd = date;
  while (dateEnd < end && *dateEnd != ';' && *dateEnd != '.') ++dateEnd;
  if (!hasValue(item, YearField)) takeYear(item, YearField, date, static_cast<size_t>(dateEnd - date));
  if (dateEnd < end && *dateEnd == ';') {
    const char* volume = dateEnd + 1;
    const char* part = volume;
    while (part < end && *part != '(' && *part != ':' && *part != '.') ++part;
    addValue(item, VolumeField, volume, static_cast<size_t>(part - volume));
    if (part < end && *part == '(') {
      const char* issue = part + 1;
      part = static_cast<const char*>(std::memchr(issue, ')', static_cast<size_t>(end - issue)));
      if (!part) return;
      addValue(item, IssueField, issue, static_cast<size_t>(part - issue));
      ++part;
    }
    if (part < end && *part == ':') {
      const char* pages = part + 1;
      const char* pagesEnd = findText(pages, end, ". ");
      if (!pagesEnd) pagesEnd = end[-1] == '.' ? end - 1 : end;
      addPages(item, StartPageField, pages, static_cast<size_t>(pagesEnd - pages));
    }
  }
  if (const char* doi = findText(text, end, "doi: ")) {
    doi += 5;
    const char* doiEnd = findText(doi, end, ". ");
    if (!doiEnd) doiEnd = end[-1] == '.' ? end - 1 : end;
    addIdentifier(item, DoiField, doi, static_cast<size_t>(doiEnd - doi));
  }
}

constexpr TagMapping mappings[] = {
    {"AU", AuthorField, takeJoinedNames},
    {"AUF", AuthorField, takeSemicolonNames},
    {"AUI", ShortAuthorField, takeSemicolonNames},
    {"AUP", ShortAuthorField, takePubmedNames},
    {"AUC", ShortAuthorField, takeCommaNames},
    {"ED", EditorField, takeJoinedNames},
    {"TI", TitleField, takeAsIs},
    {"JO", JournalField, takeAsIs},
    {"J2", AbbreviationField, takeAsIs},
    {"BT", BookTitleField, takeAsIs},
    {"PY", YearField, takeYear},
    {"DA", DateField, takeDate},
    {"VL", VolumeField, takeAsIs},
    {"IS", IssueField, takeAsIs},
    {"PG", StartPageField, takePages},
    {"SP", StartPageField, takeAsIs},
    {"EP", EndPageField, takeAsIs},
    {"AR", ArticleNumberField, takeAsIs},
    {"DO", DoiField, takeTableDoi},
    {"PM", PmidField, takePmid},
    {"PMC", PmcidField, takeAsIs},
    {"AN", AccessionField, takeAsIs},
    {"SN", IssnField, takeNumbers},
    {"BN", IsbnField, takeNumbers},
    {"LA", LanguageField, takeHeadings},
    {"PT", PublicationTypeField, takeHeadings},
    {"AB", AbstractField, takeAsIs},
    {"KW", KeywordField, takeHeadings},
    {"MH", MeshField, takeHeadings},
    {"AD", AffiliationField, takeHeadings},
    {"AD1", AffiliationField, takeAsIs},
    {"PB", PublisherField, takeAsIs},
    {"CY", PlaceField, takeAsIs},
    {"ET", EditionField, takeAsIs},
    {"UR", UrlField, takeAsIs},
    {"NT", NoteField, takeAsIs},
    {"KY", KeyField, takeAsIs},
    {"XC", NoteField, takeAsIs},
    {"DB", DatabaseField, takeAsIs},
    {"CIT", DoiField, takeCitation},
};
}  // namespace

extern constinit const ItemRules tableRules = makeItemRules(mappings);

void readTable(Conversion& conversion) {
  TableRows rows;
  const TableDatabase* database = nullptr;
  const char* text;
  size_t length;
  long line = 0;
  long rowLine = 1;
  bool rowOpen = false;  // a row is under way (a quoted cell runs on)
  while (streamGood(outputStream) && inputStream.nextLine(text, length)) {
    ++line;
    if (!rowOpen) {
      startRow(rows);
      rowLine = line;
      if (rows.columns.count == 0) {
        rows.delimiter = tableDelimiter(text, length);
        database = &tableDatabase(text, length, rows.delimiter);
      }
    }
    bool hold = rowOpen;
    rowOpen = !addLine(rows, text, length, hold);
    // A row that runs over lines holds its cells: its first line goes again.
    if (rowOpen && !hold) {
      startRow(rows);
      addLine(rows, text, length, true);
    }
    if (rowOpen || rowIsBlank(rows)) continue;
    if (rows.columns.count == 0) {
      readHeader(rows, *database);
      continue;
    }
    cutReportLine = rowLine;
    keepRow(conversion, rows, *database);
    if (!conversion.deliver(conversion, false)) break;
  }
  // A quoted cell the input ends inside ends there.
  if (rowOpen && rows.columns.count && streamGood(outputStream)) {
    // The line end the input did not bring.
    if (rows.cells.count && rows.cells.data[rows.cells.count - 1].length) --rows.cells.data[rows.cells.count - 1].length;
    cutReportLine = rowLine;
    keepRow(conversion, rows, *database);
    conversion.deliver(conversion, true);
  }
  release(rows);
}
