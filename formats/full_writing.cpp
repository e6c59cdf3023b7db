// What the three full writers share.
#include "formats/full_writers.h"
#include "platform/text_stream.h"

// Borrows the stream's free room; its bytes count as written only once endReferenceOutput reports
// them.
void beginReferenceOutput(Conversion& conversion) {
  size_t room = 0;
  conversion.outputStart = conversion.outputAt = outputStream.writeRoom(room);
  conversion.outputEnd = conversion.outputStart + room;
}

void endReferenceOutput(Conversion& conversion) {
  outputStream.wroteInRoom(static_cast<size_t>(conversion.outputAt - conversion.outputStart));
  conversion.outputStart = conversion.outputAt = conversion.outputEnd = nullptr;
}

// Fills what is left, then trades the room for a new one until the text is used up: with 4 bytes
// free, a text of 10 goes out as 4 and then 6 if the next room holds them.
void appendPastRoom(Conversion& conversion, const char* text, size_t length) {
  for (;;) {
    size_t room = static_cast<size_t>(conversion.outputEnd - conversion.outputAt);
    size_t take = length < room ? length : room;
    if (take > 0) std::memcpy(conversion.outputAt, text, take);
    conversion.outputAt += take;
    text += take;
    length -= take;
    // Returning before the room is ended leaves it open for the next append.
    if (length == 0) return;
    endReferenceOutput(conversion);
    beginReferenceOutput(conversion);
  }
}

void appendWithLineEnds(Conversion& conversion, TextView view, bool (*indents)(const char*, const char*)) {
  const char* end = view.text + view.length;
  for (const char* text = view.text; text < end;) {
    const char* found = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(end - text)));
    const char* stop = found ? found : end;
    // The first line is not offered to indents; only lines after a line end can get the blank.
    if (indents && text != view.text && indents(text, stop)) appendOutput(conversion, " ", 1);
    appendOutput(conversion, text, static_cast<size_t>(stop - text));
    if (found) appendText(conversion, lineEnd);
    // Steps over the '\n' already replaced; a text that ends with one gets no further line.
    text = stop + (found ? 1 : 0);
  }
}

void appendPubmedUrl(Conversion& conversion) {
  TextView pmid = firstValue(conversion.item, PmidField);
  if (pmid.length == 0) return;
  appendText(conversion, pubmedAddress);
  appendView(conversion, pmid);
  appendText(conversion, "/");
}
