#include "platform/text_decoder.h"

#include <iconv.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/byte_scan.h"

namespace {
struct EncodingName {
  const char* name;
  TextEncoding encoding;
};
// UTF-16 has no entry, so encodingNamed refuses it although openDecoder takes it.
const EncodingName encodingNames[] = {
    {"utf-8", TextEncoding::Utf8},
    {"latin1", TextEncoding::Latin1},
    {"cp1252", TextEncoding::Cp1252},
    {"cp437", TextEncoding::Cp437},
};

// The system's names, indexed by TextEncoding.
const char* const systemNames[] = {"", "UTF-8", "ISO-8859-1", "CP1252", "IBM437", "UTF-16LE", "UTF-16BE"};

constexpr size_t rawSize = 64 * 1024;
const unsigned char replacement[] = {0xEF, 0xBF, 0xBD};
}  // namespace

// The UTF-8 of one byte of a single-byte encoding; length 0 for a byte
// that stands for no character.
struct Spelling {
  unsigned char length;
  unsigned char bytes[3];
};

struct TextDecoder {
  iconv_t converter;
  bool utf8;     // from UTF-8: what is valid already is copied as it stands
  bool byTable;  // a single-byte encoding: each byte is looked up in spellings
  size_t unit;   // the bytes skipped over a sequence that stands for nothing
  size_t held = 0;
  size_t replaced = 0;
  Spelling spellings[256];
  unsigned char raw[rawSize];
};

size_t utf8CharacterLength(const unsigned char* text, size_t length) {
  unsigned char c = text[0];
  size_t need = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (need == 0 || need > length) return 0;
  for (size_t i = 1; i < need; ++i)
    if ((text[i] & 0xC0) != 0x80) return 0;
  bool overlong = (c == 0xE0 && text[1] < 0xA0) || (c == 0xF0 && text[1] < 0x90);
  bool surrogate = c == 0xED && text[1] >= 0xA0;
  bool tooLarge = c == 0xF4 && text[1] >= 0x90;
  return overlong || surrogate || tooLarge ? 0 : need;
}

namespace {
// The length of the run of whole, valid UTF-8 characters that text begins
// with; many bytes a step while they are ASCII.
size_t validUtf8Prefix(const unsigned char* text, size_t length) {
  size_t i = asciiLength(text, length);
  while (i < length) {
    size_t size = utf8CharacterLength(text + i, length - i);
    if (size == 0) break;
    i += size;
    i += asciiLength(text + i, length - i);
  }
  return i;
}

// A single-byte encoding is looked up, not converted: each byte's UTF-8 as
// the system's converter gives it, asked once. False for an encoding that
// is not one (a byte that is no whole character, ASCII that changes).
bool spellEachByte(TextDecoder& decoder) {
  for (int byte = 0; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    unsigned char out[8];
    char* from = &in;
    size_t fromLeft = 1;
    char* to = reinterpret_cast<char*>(out);
    size_t toLeft = sizeof out;
    Spelling& spelling = decoder.spellings[byte];
    spelling.length = 0;
    if (iconv(decoder.converter, &from, &fromLeft, &to, &toLeft) == static_cast<size_t>(-1)) {
      iconv(decoder.converter, nullptr, nullptr, nullptr, nullptr);
      if (errno == EILSEQ) continue;
      return false;
    }
    size_t length = sizeof out - toLeft;
    bool whole = length > 0 && length <= sizeof spelling.bytes && utf8CharacterLength(out, length) == length;
    if (!whole || (byte < 0x80 && (length != 1 || out[0] != byte))) return false;
    spelling.length = static_cast<unsigned char>(length);
    std::memcpy(spelling.bytes, out, length);
  }
  return true;
}
}  // namespace

TextDecoder* openDecoder(TextEncoding encoding) {
  if (encoding == TextEncoding::Bytes) return nullptr;
  iconv_t converter = iconv_open("UTF-8", systemNames[static_cast<int>(encoding)]);
  if (converter == reinterpret_cast<iconv_t>(-1)) return nullptr;
  auto* decoder = new (std::nothrow) TextDecoder;
  if (!decoder) {
    iconv_close(converter);
    return nullptr;
  }
  decoder->converter = converter;
  decoder->utf8 = encoding == TextEncoding::Utf8;
  bool wide = encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
  decoder->unit = wide ? 2 : 1;
  decoder->byTable = !wide && !decoder->utf8 && spellEachByte(*decoder);
  return decoder;
}

void closeDecoder(TextDecoder* decoder) {
  if (!decoder) return;
  iconv_close(decoder->converter);
  delete decoder;
}

namespace {
// What the converter wrote, each sequence that is no UTF-8 (a lead byte and
// the continuation bytes after it) made one U+FFFD where that fits in its
// place, dropped where it does not; returns the new length.
size_t keepValidUtf8(unsigned char* text, size_t length) {
  size_t kept = 0;
  for (size_t i = 0; i < length;) {
    // A run of valid characters moves in one piece, and not at all while
    // nothing before it was dropped.
    size_t valid = validUtf8Prefix(text + i, length - i);
    if (valid > 0) {
      if (kept != i) std::memmove(text + kept, text + i, valid);
      kept += valid;
      i += valid;
      continue;
    }
    size_t end = i + 1;
    while (end < length && (text[end] & 0xC0) == 0x80) ++end;
    if (end - i >= sizeof replacement) {
      std::memcpy(text + kept, replacement, sizeof replacement);
      kept += sizeof replacement;
    }
    i = end;
  }
  return kept;
}
}  // namespace

bool encodingNamed(const char* name, TextEncoding& encoding) {
  if (!name || !*name) {
    encoding = TextEncoding::Bytes;
    return true;
  }
  for (const EncodingName& known : encodingNames) {
    if (strcasecmp(name, known.name) != 0) continue;
    // Opened only to learn whether the system has this conversion; on failure encoding keeps its
    // old value.
    iconv_t trial = iconv_open("UTF-8", systemNames[static_cast<int>(known.encoding)]);
    if (trial == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(trial);
    encoding = known.encoding;
    return true;
  }
  return false;
}

unsigned char* decoderSpace(TextDecoder* decoder, size_t& room) {
  room = rawSize - decoder->held;
  return decoder->raw + decoder->held;
}

// count must not exceed the room decoderSpace gave.
void decoderFilled(TextDecoder* decoder, size_t count) { decoder->held += count; }

bool decodesInPlace(const TextDecoder* decoder) { return decoder->utf8; }

size_t keepValidPrefix(TextDecoder* decoder, const unsigned char* text, size_t length) {
  size_t valid = validUtf8Prefix(text, length);
  std::memcpy(decoder->raw + decoder->held, text + valid, length - valid);
  decoder->held += length - valid;
  return valid;
}

bool takeCutCharacter(TextDecoder* decoder, unsigned char* out, size_t room, size_t& length) {
  length = decoder->held;
  if (length >= room) return false;
  std::memcpy(out, decoder->raw, length);
  decoder->held = 0;
  return true;
}

namespace {
// A single-byte encoding: runs of ASCII are copied, each other byte looked
// up. Moves taken past the bytes decoded; returns the number written.
size_t decodeByTable(TextDecoder& decoder, size_t& taken, unsigned char* out, size_t room) {
  size_t put = 0;
  while (taken < decoder.held) {
    size_t run = asciiLength(decoder.raw + taken, std::min(decoder.held - taken, room - put));
    std::memcpy(out + put, decoder.raw + taken, run);
    taken += run;
    put += run;
    if (taken == decoder.held || room - put < sizeof replacement) break;
    const Spelling& spelling = decoder.spellings[decoder.raw[taken++]];
    if (spelling.length == 0) {
      std::memcpy(out + put, replacement, sizeof replacement);
      put += sizeof replacement;
      ++decoder.replaced;
    } else {
      std::memcpy(out + put, spelling.bytes, spelling.length);
      put += spelling.length;
    }
  }
  return put;
}

// The system's converter over the bytes from taken to end, the same way;
// those after end are none of its input yet.
size_t convertHeld(TextDecoder& decoder, size_t& taken, size_t end, unsigned char* out, size_t room,
                   bool inputEnded) {
  char* in = reinterpret_cast<char*>(decoder.raw + taken);
  size_t inLeft = end - taken;
  char* put = reinterpret_cast<char*>(out);
  size_t putLeft = room;
  while (inLeft > 0) {
    if (iconv(decoder.converter, &in, &inLeft, &put, &putLeft) != static_cast<size_t>(-1)) break;
    int reason = errno;
    if (reason == E2BIG) break;
    // A cut character waits for its rest while more input can come.
    if (reason == EINVAL && !inputEnded) break;
    if (putLeft < sizeof replacement) break;
    std::memcpy(put, replacement, sizeof replacement);
    ++decoder.replaced;
    put += sizeof replacement;
    putLeft -= sizeof replacement;
    // A character cut by the end of the input is one unknown character.
    size_t skip = reason == EINVAL || inLeft < decoder.unit ? inLeft : decoder.unit;
    in += skip;
    inLeft -= skip;
  }
  taken = end - inLeft;
  return keepValidUtf8(out, room - putLeft);
}

// The converter is given a sequence that is no UTF-8 and a few bytes after
// it, room enough for the longest it takes as one, and room for what it
// makes of them: it stops there, and the valid run that follows is copied.
// (Given all the rest, it would read all the rest at every such sequence.)
constexpr size_t stretchRoom = 8;

// UTF-8: valid runs come out as they went in, and only each sequence that
// is none (with a character or two after it) passes the converter.
size_t decodeUtf8(TextDecoder& decoder, size_t& taken, unsigned char* out, size_t room, bool inputEnded) {
  size_t put = 0;
  for (;;) {
    size_t valid = validUtf8Prefix(decoder.raw + taken, std::min(decoder.held - taken, room - put));
    std::memcpy(out + put, decoder.raw + taken, valid);
    taken += valid;
    put += valid;
    if (taken == decoder.held || room - put < stretchRoom) break;
    size_t before = taken;
    size_t end = std::min(decoder.held, taken + stretchRoom);
    put += convertHeld(decoder, taken, end, out + put, stretchRoom, inputEnded && end == decoder.held);
    if (taken == before) break;  // a cut character waits for its rest
  }
  return put;
}
}  // namespace

size_t decodeText(TextDecoder* decoder, unsigned char* out, size_t room, bool inputEnded) {
  size_t taken = 0;
  size_t put = decoder->byTable ? decodeByTable(*decoder, taken, out, room)
               : decoder->utf8  ? decodeUtf8(*decoder, taken, out, room, inputEnded)
                                : convertHeld(*decoder, taken, decoder->held, out, room, inputEnded);
  std::memmove(decoder->raw, decoder->raw + taken, decoder->held - taken);
  decoder->held -= taken;
  return put;
}

size_t replacedCount(const TextDecoder* decoder) { return decoder ? decoder->replaced : 0; }

bool isUtf8(const unsigned char* data, size_t length, bool moreFollows) {
  size_t valid = validUtf8Prefix(data, length);
  size_t rest = length - valid;
  if (rest == 0) return true;
  // The bytes may end inside a character that what follows completes: with
  // its missing bytes as the plainest continuation byte it must be whole.
  unsigned char completed[4] = {0x80, 0x80, 0x80, 0x80};
  if (!moreFollows || rest >= sizeof completed) return false;
  std::memcpy(completed, data + valid, rest);
  return utf8CharacterLength(completed, sizeof completed) > rest;
}
