#pragma once
// The writers of the three full outputs. Each builds a reference in the
// conversion's line from its item, line ends CR LF already, and the engine
// writes what is left of it at its end. A long one goes out in pieces of
// about a megabyte as it is built, so that a reference of a gigabyte is not
// held a second time to be written.
#include "formats/conversion.h"

constexpr char lineEnd[] = "\r\n";

// Adds text to the reference's output: what the line holds is written out
// first once it would pass the piece size, and a text longer than a piece
// goes out directly.
void appendOutput(Conversion& conversion, const char* text, size_t length);
// A text of the item, through appendOutput; its line ends stored as CR LF
// when the conversion's texts hold any.
void appendView(Conversion& conversion, TextView view);
inline void appendText(Conversion& conversion, const char* text) { appendText(conversion.line, text); }
constexpr char pubmedAddress[] = "https://pubmed.ncbi.nlm.nih.gov/";
// pubmedAddress, the PMID and "/"; nothing without a PMID.
void appendPubmedUrl(Conversion& conversion);

void writeRisReference(Conversion& conversion);
void writeBibtexReference(Conversion& conversion);
void writeTableHeader(Conversion& conversion);
void writeTableRow(Conversion& conversion);
