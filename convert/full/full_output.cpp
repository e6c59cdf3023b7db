/*
 * Picks the writer for a format and carries its text to outputStream. For each reference, fullItem
 * is built first, then the writer fills the shared fullOutputLine through the append functions,
 * and what is still held at the end is written out. A format without an entry in fullWriters gives
 * no output.
 */
#include <cstring>

#include "convert/full/full_record.h"
#include "convert/full/full_writers.h"
#include "platform/text_stream.h"

bool fullOutputBom = false;
ByteBuffer fullOutputLine;
bool fullTextLineEnds = false;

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
bool holdsLineEnd(const ByteBuffer& text) { return text.count && std::memchr(text.data, '\n', text.count); }

constexpr size_t outputPiece = size_t{1} << 20;

void writeOutputLine() {
  outputStream.writeAsIs(fullOutputLine.data, fullOutputLine.count);
  fullOutputLine.count = 0;
}
}  // namespace

void appendOutput(const char* text, size_t length) {
  // Writing the held bytes first keeps the output in order: a text longer than a piece always
  // passes this test, so nothing is held when it goes out directly. With 1,048,570 bytes held, a
  // text of 10 would pass 1,048,576, so the held bytes go out and the 10 are kept.
  if (fullOutputLine.count + length > outputPiece) writeOutputLine();
  if (length > outputPiece)
    outputStream.writeAsIs(text, length);
  else
    append(fullOutputLine, text, length);
}

void appendView(TextView view) {
  if (!fullTextLineEnds) return appendOutput(view.text, view.length);
  const char* end = view.text + view.length;
  // "a\nb" goes out as "a", CR LF, "b". A text ending in a line end stops there, with no empty
  // piece after it.
  for (const char* text = view.text; text < end;) {
    const char* found = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(end - text)));
    const char* stop = found ? found : end;
    appendOutput(text, static_cast<size_t>(stop - text));
    if (found) appendText(fullOutputLine, lineEnd);
    text = stop + (found ? 1 : 0);
  }
}

void appendPubmedUrl() {
  TextView pmid = firstValue(PmidField);
  if (pmid.length == 0) return;
  appendText(fullOutputLine, "https://pubmed.ncbi.nlm.nih.gov/");
  appendView(pmid);
  appendText(fullOutputLine, "/");
}

void beginFullOutput(OutputFormat format, bool appending) {
  clearBibtexKeys();
  const FullWriter* writer = writerFor(format);
  if (!writer || appending) return;
  if (fullOutputBom) outputStream.writeText("\xEF\xBB\xBF");
  if (writer->header) writer->header();
}

void writeFullReference(OutputFormat format) {
  const FullWriter* writer = writerFor(format);
  if (!writer) return;
  // Must run before the line-end test below, which also searches fullItem.text, and before the
  // writer, which reads fullItem.
  buildFullItem();
  // A tagged download's lines never hold a line end; a comma-delimited
  // field may, and so may what the specified record made of it.
  fullTextLineEnds = fullRecord.format == InputFormat::CommaDelimited &&
                     (holdsLineEnd(fullRecord.text) || holdsLineEnd(fullItem.text));
  fullOutputLine.count = 0;
  writer->reference();
  writeOutputLine();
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
