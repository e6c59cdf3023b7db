#pragma once
// The readers of the format table. Each reads the opened inputStream to its
// end and hands every finished reference to the conversion's deliver.
#include "formats/conversion.h"

// BRS/Colleague, ERIC, MEDLINE and PsycLit, by the tagged format of the run.
void readTaggedInput(Conversion& conversion);
void readCommaDelimited(Conversion& conversion);
void readEndnoteXml(Conversion& conversion);
void readPubmedXml(Conversion& conversion);
// Today's downloads: RIS of every database, Ovid's tagged display, Web of
// Science plain text.
void readRis(Conversion& conversion);
void readOvid(Conversion& conversion);
void readWebOfScience(Conversion& conversion);
// A table with a header row (CSV or TSV) and BibTeX.
void readTable(Conversion& conversion);
void readBibtex(Conversion& conversion);
