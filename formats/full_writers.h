#pragma once
// The writers of the three full outputs. Each builds a reference from its
// item straight into the output stream's buffer, line ends CR LF already:
// the engine begins and ends it, and a full buffer goes out as it fills, so
// that a reference of a gigabyte is never held a second time to be written.
#include <cstring>

#include "formats/conversion.h"

constexpr char lineEnd[] = "\r\n";

// The reference's output: begun in the stream's free room, ended by taking
// what was built there as written.
void beginReferenceOutput(Conversion& conversion);
void endReferenceOutput(Conversion& conversion);
// What does not fit the room: the room is ended, the buffer written out,
// and the rest goes into the next room.
void appendPastRoom(Conversion& conversion, const char* text, size_t length);
// A text of the item with its line ends stored as CR LF; a line after one
// of them that indents (line, its end) tells goes after a blank.
void appendWithLineEnds(Conversion& conversion, TextView view, bool (*indents)(const char*, const char*) = nullptr);

// Adds text to the reference's output.
inline void appendOutput(Conversion& conversion, const char* text, size_t length) {
  if (length > static_cast<size_t>(conversion.outputEnd - conversion.outputAt))
    return appendPastRoom(conversion, text, length);
  std::memcpy(conversion.outputAt, text, length);
  conversion.outputAt += length;
}
// A text of the item; its line ends stored as CR LF when the conversion's
// texts hold any.
inline void appendView(Conversion& conversion, TextView view) {
  if (conversion.textLineEnds) return appendWithLineEnds(conversion, view);
  appendOutput(conversion, view.text, view.length);
}
inline void appendText(Conversion& conversion, const char* text) {
  appendOutput(conversion, text, std::strlen(text));
}
constexpr char pubmedAddress[] = "https://pubmed.ncbi.nlm.nih.gov/";
// pubmedAddress, the PMID and "/"; nothing without a PMID.
void appendPubmedUrl(Conversion& conversion);

void writeRisReference(Conversion& conversion);
void writeBibtexReference(Conversion& conversion);
void writeTableHeader(Conversion& conversion);
void writeTableRow(Conversion& conversion);
