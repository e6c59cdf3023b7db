#pragma once
// The writers of the three full outputs. Each builds a whole reference in
// the conversion's line from its item, line ends CR LF already; the engine
// writes it at once as it stands.
#include "formats/conversion.h"

constexpr char lineEnd[] = "\r\n";

void appendWithCrLf(ByteBuffer& buffer, TextView view);
inline void appendView(Conversion& conversion, TextView view) {
  if (conversion.textLineEnds) return appendWithCrLf(conversion.line, view);
  append(conversion.line, view.text, view.length);
}
inline void appendText(Conversion& conversion, const char* text) { appendText(conversion.line, text); }
// "https://pubmed.ncbi.nlm.nih.gov/PMID/"; nothing without a PMID.
void appendPubmedUrl(Conversion& conversion);

void writeRisReference(Conversion& conversion);
void writeBibtexReference(Conversion& conversion);
void writeTableHeader(Conversion& conversion);
void writeTableRow(Conversion& conversion);
