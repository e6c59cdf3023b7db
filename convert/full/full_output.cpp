/*
 * Picks the writer for an output format from a small table and drives it once for each reference.
 * The item is built first, then the shared line buffer is emptied, filled by the writer and sent
 * out in one write. A format outside the table produces no output here, neither a header nor
 * references.
 */
#include "convert/full/full_record.h"
#include "convert/full/full_writers.h"
#include "platform/text_stream.h"

bool fullOutputBom = false;
ByteBuffer fullOutputLine;

namespace {
struct FullWriter {
  OutputFormat format;
  void (*header)();
  void (*reference)();
};

const FullWriter fullWriters[] = {
    {OutputFormat::Ris, nullptr, writeRisReference},
    {OutputFormat::Bibtex, nullptr, writeBibtexReference},
    {OutputFormat::Table, writeTableHeader, writeTableRow},
};

const FullWriter* writerFor(OutputFormat format) {
  for (const FullWriter& writer : fullWriters)
    if (writer.format == format) return &writer;
  return nullptr;
}
}  // namespace

void appendPubmedUrl(ByteBuffer& buffer) {
  TextView pmid = firstValue(PmidField);
  if (pmid.length == 0) return;
  appendText(buffer, "https://pubmed.ncbi.nlm.nih.gov/");
  appendView(buffer, pmid);
  appendText(buffer, "/");
}

void beginFullOutput(OutputFormat format, bool appending) {
  clearBibtexKeys();
  const FullWriter* writer = writerFor(format);
  if (!writer || appending) return;
  // The mark goes out before the table's header, as it only counts as one in the first bytes of a
  // file.
  if (fullOutputBom) outputStream.writeText("\xEF\xBB\xBF");
  if (writer->header) writer->header();
}

void writeFullReference(OutputFormat format) {
  const FullWriter* writer = writerFor(format);
  if (!writer) return;
  buildFullItem();
  // The RIS and table writers append to what is there, so without this the previous reference
  // would go out again.
  fullOutputLine.count = 0;
  writer->reference();
  outputStream.write(fullOutputLine.data, fullOutputLine.count);
}

void endFullOutput() {
  clearBibtexKeys();
  release(fullOutputLine);
  release(fullItem.text);
  release(fullItem.values);
  release(fullItem.sorted);
  release(fullRecord.text);
  release(fullRecord.entries);
}
