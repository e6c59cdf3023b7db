// What the three full writers share.
#include <cstring>

#include "formats/full_writers.h"
#include "platform/text_stream.h"

namespace {
constexpr size_t outputPiece = size_t{1} << 20;
}  // namespace

void appendOutput(Conversion& conversion, const char* text, size_t length) {
  ByteBuffer& line = conversion.line;
  if (line.count + length > outputPiece) {
    outputStream.writeAsIs(line.data, line.count);
    line.count = 0;
  }
  if (length > outputPiece)
    outputStream.writeAsIs(text, length);
  else
    append(line, text, length);
}

void appendView(Conversion& conversion, TextView view) {
  if (!conversion.textLineEnds) return appendOutput(conversion, view.text, view.length);
  const char* end = view.text + view.length;
  for (const char* text = view.text; text < end;) {
    const char* found = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(end - text)));
    const char* stop = found ? found : end;
    appendOutput(conversion, text, static_cast<size_t>(stop - text));
    if (found) appendText(conversion.line, lineEnd);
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
