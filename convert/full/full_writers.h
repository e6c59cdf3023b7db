#pragma once
// Inside the full record: the writers of the three outputs. Each builds a
// whole reference in fullOutputLine from fullItem, its line ends CR LF
// already, then writes it at once as it stands.
#include "convert/full/flat_buffer.h"
#include "convert/full/full_item.h"

extern ByteBuffer fullOutputLine;

constexpr char lineEnd[] = "\r\n";

// Set for a reference whose texts hold a line end (a quoted comma-delimited
// field may); appendView then stores each as CR LF, like the writers' own.
extern bool fullTextLineEnds;
void appendWithCrLf(ByteBuffer& buffer, TextView view);

inline void appendView(ByteBuffer& buffer, TextView view) {
  if (fullTextLineEnds) return appendWithCrLf(buffer, view);
  append(buffer, view.text, view.length);
}
// "https://pubmed.ncbi.nlm.nih.gov/PMID/"; nothing without a PMID.
void appendPubmedUrl(ByteBuffer& buffer);

void writeRisReference();
void writeBibtexReference();
void writeTableHeader();
void writeTableRow();

// Makes the base key in key unique in the file (a, b, c... after it) and
// remembers it; clearBibtexKeys forgets them all.
void makeBibtexKeyUnique(ByteBuffer& key);
void clearBibtexKeys();
