// What the three full writers share.
#include <cstring>

#include "formats/full_writers.h"

void appendWithCrLf(ByteBuffer& buffer, TextView view) {
  const char* end = view.text + view.length;
  for (const char* text = view.text; text < end;) {
    const char* found = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(end - text)));
    const char* stop = found ? found : end;
    append(buffer, text, static_cast<size_t>(stop - text));
    if (found) appendText(buffer, lineEnd);
    text = stop + (found ? 1 : 0);
  }
}

void appendPubmedUrl(Conversion& conversion) {
  TextView pmid = firstValue(conversion.item, PmidField);
  if (pmid.length == 0) return;
  appendText(conversion, "https://pubmed.ncbi.nlm.nih.gov/");
  appendView(conversion, pmid);
  appendText(conversion, "/");
}
