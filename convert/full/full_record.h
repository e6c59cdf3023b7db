#pragma once
// The full record: every line of a reference as the download holds it, of
// any length, and the three outputs written from it (RIS, BibTeX and the
// spreadsheet table). It lives beside the specified ReferenceRecord and
// never changes what the specified writers see.
//
// A run calls, in this order:
//   beginFullOutput(format, appending)        once, before the first reference
//   for each reference:
//     fullRecordClear()
//     fullRecordTagLine / fullRecordContinuation   for a tagged download, or
//     fullRecordField                               for comma-delimited input
//     (the specified handlers fill and tidy `reference` as they always do)
//     writeFullReference(format)
//   endFullOutput()                           once, at the end of the run
// All output goes to outputStream; its failure marks tell the run's result.
#include <cstddef>

#include "convert/app_settings.h"

// Starts a new reference: the record's memory is kept and reused.
void fullRecordClear();

// A tag line of a tagged download, whole and of any length (it need not be
// zero-terminated). The tag is: for MEDLINE the text before the "- " at
// column 5 ("PMID- ", "AU  - "), for ERIC and PsycLit the text before the
// colon ("DEM:"), for BRS/Colleague the first two letters. The text is what
// follows, leading blanks dropped.
void fullRecordTagLine(InputFormat format, const char* line, size_t length);

// A continuation line (three leading blanks): its text joins the last
// entry with one blank. Ignored before the first tag line.
void fullRecordContinuation(const char* line, size_t length);

// One field of the ten-field comma-delimited layout, as read: 0 authors,
// 1 title, 2 source, 3 year, 4 volume, 5 issue, 6 pages, 9 keywords (7 and
// 8 carry nothing). Authors and keywords are split on appSettings'
// inAuthorSep and inKeywordSep.
void fullRecordField(int field, const char* text, size_t length);

// Written first when asked for: a UTF-8 byte-order mark, for spreadsheets
// that need one to read accents.
extern bool fullOutputBom;

// appending: the output already holds references, so neither the table's
// header row nor the byte-order mark is written again.
void beginFullOutput(OutputFormat format, bool appending);

// Writes the reference in format (Ris, Bibtex or Table). Journal, year,
// volume, issue and pages come from their own tags, and from `reference`
// (the specified source-line parser's result) where the download has none.
void writeFullReference(OutputFormat format);

// Frees the BibTeX key set and the buffers.
void endFullOutput();
