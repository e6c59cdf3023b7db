#pragma once
// Inside the full record: the writers of the three outputs. Each builds a
// whole reference in fullOutputLine from fullItem, then writes it at once.
#include "convert/full/flat_buffer.h"
#include "convert/full/full_item.h"

extern ByteBuffer fullOutputLine;

inline void appendView(ByteBuffer& buffer, TextView view) { append(buffer, view.text, view.length); }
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
