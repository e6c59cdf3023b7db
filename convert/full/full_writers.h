#pragma once
// Inside the full record: the writers of the three outputs. Each builds a
// reference in fullOutputLine from fullItem, its line ends CR LF already,
// and writes it as it stands: a long one in pieces of about a megabyte, so
// that a reference of a gigabyte is not held a second time to be written.
#include "convert/full/flat_buffer.h"
#include "convert/full/full_item.h"

extern ByteBuffer fullOutputLine;

constexpr char lineEnd[] = "\r\n";

// Set for a reference whose texts hold a line end (a quoted comma-delimited
// field may); appendView then stores each as CR LF, like the writers' own.
extern bool fullTextLineEnds;

// Adds text to the reference's output; what is held so far is written out
// first once it would pass the piece size, and a text longer than a piece
// goes out directly.
void appendOutput(const char* text, size_t length);
// A text of the item: through appendOutput, its line ends as CR LF when
// fullTextLineEnds is set.
void appendView(TextView view);
// "https://pubmed.ncbi.nlm.nih.gov/PMID/"; nothing without a PMID.
void appendPubmedUrl();

void writeRisReference();
void writeBibtexReference();
void writeTableHeader();
void writeTableRow();

// Makes the base key in key unique in the file (a, b, c... after it) and
// remembers it; clearBibtexKeys forgets them all.
void makeBibtexKeyUnique(ByteBuffer& key);
void clearBibtexKeys();
