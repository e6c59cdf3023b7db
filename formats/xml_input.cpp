/*
 * Runs expat over the input stream and turns its callbacks into a reader's open and close events.
 * Character data gathers in one buffer, and a stack of open elements remembers where each one's
 * text begins, so a closing element gets its own text with whatever its children left. A finished
 * reference stays pending in the conversion's record until the next one starts or the input ends,
 * which is how the run learns which is last. Once the run refuses a reference, stopped keeps the
 * handlers from doing more.
 */
#include "formats/xml_input.h"

#include <expat.h>

#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/byte_scan.h"
#include "platform/text_stream.h"
#include "record/cut_report.h"
#include "record/full_record.h"

namespace {
constexpr int blockSize = 64 * 1024;

XmlInput& inputOf(void* data) { return *static_cast<XmlInput*>(data); }

size_t nameSlot(const char* name) {
  uint32_t hash = 2166136261u;
  for (; *name; ++name) hash = (hash ^ static_cast<unsigned char>(*name)) * 16777619u;
  return hash % xmlNameSlots;
}

// Open addressing: a taken slot sends the name on to the next. At most half the slots are filled,
// so elementOf's search always meets an empty one and ends. Names past that half are not entered
// and come out as noElement.
void fillSlots(XmlInput& input) {
  std::memset(input.slots, 0, sizeof input.slots);
  for (size_t i = 0; i < input.events.nameCount && i < xmlNameSlots / 2; ++i) {
    size_t slot = nameSlot(input.events.names[i]);
    while (input.slots[slot]) slot = (slot + 1) % xmlNameSlots;
    input.slots[slot] = static_cast<uint16_t>(i + 1);
  }
}

int elementOf(const XmlInput& input, const char* name) {
  // Different names can share a run of slots, so the name itself is compared before its number is
  // returned.
  for (size_t slot = nameSlot(name); input.slots[slot]; slot = (slot + 1) % xmlNameSlots)
    if (std::strcmp(input.events.names[input.slots[slot] - 1], name) == 0) return input.slots[slot] - 1;
  return noElement;
}

void XMLCALL onOpen(void* data, const XML_Char* name, const XML_Char** attributes) {
  XmlInput& input = inputOf(data);
  if (input.stopped) return;
  // The element is pushed before the event, so that in the event xmlAncestor at level 0 is this
  // element and xmlReferenceStart can reset its offset too.
  XmlOpenElement element{elementOf(input, name), input.text.count};
  if (!push(input.open, element)) return;
  input.events.open(input, element.element, name, attributes);
}

void XMLCALL onClose(void* data, const XML_Char* name) {
  XmlInput& input = inputOf(data);
  if (input.stopped || input.open.count == 0) return;
  XmlOpenElement element = input.open.data[input.open.count - 1];
  size_t start = element.text < input.text.count ? element.text : input.text.count;
  char* text = input.text.data ? input.text.data + start : nullptr;
  // In "Big <i>E. coli</i> news" the inner element starts at offset 4; if its event keeps all 7
  // bytes, the count becomes 11 and " news" follows for the outer one. Returning 0 drops the text.
  // The element is popped only afterwards, so the event can still ask for its ancestors.
  size_t kept = input.events.close(input, element.element, name, text, input.text.count - start);
  input.text.count = start + kept;
  --input.open.count;
}

void XMLCALL onText(void* data, const XML_Char* text, int length) {
  XmlInput& input = inputOf(data);
  // Expat may hand over one stretch of text in several calls, without a closing zero; appending
  // joins them.
  if (!input.stopped) append(input.text, text, static_cast<size_t>(length));
}

bool isBlankOrLineEnd(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void deliver(XmlInput& input, bool atEnd) {
  // Cuts are reported at the line where the reference started, not where the parser is now.
  cutReportLine = input.pendingLine;
  input.pending = false;
  if (!input.conversion.deliver(input.conversion, atEnd)) {
    input.stopped = true;
    // The stop cannot be resumed, and the parse call then returns an error; stopped, set first,
    // tells readXml that this is no fault in the XML. Expat may still make a few callbacks after
    // it.
    XML_StopParser(input.parser, XML_FALSE);
  }
}
}  // namespace

// The caller sets events, pending and stopped beforehand; the parser, the name slots and line are
// set up here.
void readXml(XmlInput& input) {
  input.parser = XML_ParserCreate(nullptr);
  if (!input.parser) return;
  XML_SetUserData(input.parser, &input);
  XML_SetElementHandler(input.parser, onOpen, onClose);
  XML_SetCharacterDataHandler(input.parser, onText);
  fillSlots(input);
  input.line = 0;
  bool first = true;
  for (bool last = false; !last && !input.stopped;) {
    void* block = XML_GetBuffer(input.parser, blockSize);
    if (!block) break;
    size_t got = inputStream.readChunk(static_cast<char*>(block), blockSize);
    // An empty read is still passed to expat as the final block, which is how it notices a
    // document that breaks off.
    last = got == 0;
    // Text the stream has made UTF-8 is so whatever the declaration says;
    // expat would decode it again.
    if (first && inputStream.deliversUtf8()) XML_SetEncoding(input.parser, "UTF-8");
    first = false;
    if (XML_ParseBuffer(input.parser, static_cast<int>(got), last) != XML_STATUS_OK) {
      // What closed before the fault is kept, and the run says it failed.
      if (!input.stopped)
        std::snprintf(input.conversion.readError, sizeof input.conversion.readError,
                      "not well-formed XML at line %lu: %s",
                      static_cast<unsigned long>(XML_GetCurrentLineNumber(input.parser)),
                      XML_ErrorString(XML_GetErrorCode(input.parser)));
      break;
    }
  }
  // A reference the input ended in (a download cut short, say) is kept too.
  if (!input.stopped && input.line > 0) input.pending = true, input.pendingLine = input.line;
  // At most one reference is waiting here, since starting one delivers the one before it.
  if (!input.stopped && input.pending) deliver(input, true);
  // Freed only after the last delivery, which may still call XML_StopParser on it.
  XML_ParserFree(input.parser);
  input.parser = nullptr;
  release(input.text);
  release(input.open);
}

int xmlAncestor(const XmlInput& input, size_t levels) {
  return levels < input.open.count ? input.open.data[input.open.count - 1 - levels].element : noElement;
}

// The value is expat's own and lasts only for the callback.
const char* xmlAttribute(const char** attributes, const char* name) {
  for (; attributes[0]; attributes += 2)
    if (std::strcmp(attributes[0], name) == 0) return attributes[1];
  return nullptr;
}

void xmlReferenceStart(XmlInput& input) {
  // This must come before the clear: the pending reference still lives in the same record.
  if (input.pending) deliver(input, false);
  if (input.stopped) return;
  fullRecordClear(input.conversion.record);
  // The text of the enclosing elements is never wanted: it goes, so that
  // only the reference's own is held.
  input.text.count = 0;
  // With old offsets, an enclosing element would miss the beginning of the text gathered from here
  // on.
  for (size_t i = 0; i < input.open.count; ++i) input.open.data[i].text = 0;
  input.line = static_cast<long>(XML_GetCurrentLineNumber(input.parser));
}

void xmlReferenceEnd(XmlInput& input) {
  input.pending = true;
  input.pendingLine = input.line;
  input.line = 0;
}

namespace {
// How many bytes from the start need no change: up to a line end, a tab
// or another control character, two blanks in a row, or a blank at either
// end. Sixteen bytes a step on processors with SSE2.
size_t tidyLength(const char* text, size_t length) {
  // The length is tested first because onClose can pass a null text with length 0.
  if (length == 0 || static_cast<unsigned char>(text[0]) <= ' ') return 0;
  size_t at = 0;
#if defined(__SSE2__)
  const __m128i control = _mm_set1_epi8(0x1F);
  const __m128i blank = _mm_set1_epi8(' ');
  // The minimum is unsigned, so bytes of 0x80 and above, as in UTF-8 letters, are not taken for
  // controls.
  auto atMost = [](__m128i block, __m128i most) { return _mm_cmpeq_epi8(_mm_min_epu8(block, most), block); };
  // Seventeen bytes are needed because next reads one past the block. The last byte is thus left
  // to the loop below, which catches a blank at the end.
  for (; at + 17 <= length; at += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + 1));
    __m128i untidy = _mm_or_si128(atMost(block, control), _mm_and_si128(_mm_cmpeq_epi8(block, blank), atMost(next, blank)));
    if (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(untidy))) return at + __builtin_ctz(mask);
  }
#endif
  for (; at < length; ++at) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (c > ' ') continue;
    if (c == ' ' && at + 1 < length && static_cast<unsigned char>(text[at + 1]) > ' ') continue;
    break;
  }
  return at;
}
}  // namespace

size_t squeezeBlanks(char* text, size_t length) {
  // Most texts need nothing: one look at each byte finds the first that does.
  size_t first = tidyLength(text, length);
  size_t out = first;
  bool blank = false;
  for (size_t i = first; i < length; ++i) {
    if (isBlankOrLineEnd(text[i])) {
      // A blank is only noted here and written before the next other byte, so none is left at the
      // end, and none at the start while out is 0. "a \n b" becomes "a b", length 3. Writing never
      // overtakes reading, so the text can be changed in place.
      blank = out > 0;
      continue;
    }
    if (blank) text[out++] = ' ';
    blank = false;
    text[out++] = text[i];
  }
  return out;
}

void entryPerLine(FullRecord& record, const char* tag, char* text, size_t length) {
  size_t tagLength = std::strlen(tag);
  for (size_t start = 0; start < length;) {
    auto* from = reinterpret_cast<const unsigned char*>(text + start);
    size_t end = start + static_cast<size_t>(findEitherByte(from, from + (length - start), '\n', '\r') - from);
    size_t kept = squeezeBlanks(text + start, end - start);
    // The LF of a CR LF pair yields an empty piece, which is dropped here like a blank line.
    if (kept > 0) fullRecordCleanEntry(record, tag, tagLength, text + start, kept);
    start = end + 1;
  }
}
