#include "platform/quoted_name.h"

#include <cstring>

#include "platform/text_decoder.h"

namespace {
// Characters the shell reads as something of its own; '#' and '~' only at
// the start, a brace only alone. A colon too: a message puts one after the name.
bool special(const char* name, size_t i) {
  char c = name[i];
  if (c == '#' || c == '~') return i == 0;
  if (c == '{' || c == '}') return name[1] == '\0';
  return std::strchr(" !\"$&'()*:;<=>?[\\^`|", c) != nullptr;
}

// The length of the printable UTF-8 character at text, 0 for a control
// character, a C1 control (U+0080 to U+009F) or a byte that starts no
// valid sequence.
size_t printableLength(const unsigned char* text, size_t length) {
  unsigned char c = text[0];
  if (c < 0x80) return c >= 0x20 && c < 0x7F ? 1 : 0;
  if (c == 0xC2 && length > 1 && text[1] < 0xA0) return 0;
  return utf8CharacterLength(text, length);
}

// C's escape for a byte that is not shown as it is.
void appendEscape(std::string& out, unsigned char c) {
  static const char letters[] = "abtnvfr";  // \a is 7 ... \r is 13
  out += '\\';
  if (c >= 7 && c <= 13) {
    out += letters[c - 7];
    return;
  }
  out += static_cast<char>('0' + (c >> 6));
  out += static_cast<char>('0' + ((c >> 3) & 7));
  out += static_cast<char>('0' + (c & 7));
}
}  // namespace

std::string quotedName(const char* name) {
  const unsigned char* text = reinterpret_cast<const unsigned char*>(name);
  size_t total = std::strlen(name);
  bool plain = *name != '\0';
  bool doubleQuotable = true;  // reads the same in "..." as it is
  bool singleQuote = false;
  for (size_t i = 0; name[i] != '\0';) {
    size_t length = printableLength(text + i, total - i);
    if (length == 0) {
      plain = doubleQuotable = false;
      ++i;
      continue;
    }
    if (length == 1 && special(name, i)) plain = false;
    // In double quotes only a blank, a single quote and what is no shell
    // character at all read as they stand ('#' and '~' at the start too).
    char c = name[i];
    singleQuote |= c == '\'';
    if (length == 1 && (std::strchr("!\"$&()*;<=>?[\\^`{|}", c) || ((c == '#' || c == '~') && i != 0)))
      doubleQuotable = false;
    i += length;
  }
  if (plain) return name;
  if (singleQuote && doubleQuotable) return std::string("\"") + name + "\"";
  std::string out = "'";
  bool inEscape = false;  // within a $'...' run of escapes
  for (size_t i = 0; name[i] != '\0';) {
    size_t length = printableLength(text + i, total - i);
    if (length == 0) {
      if (!inEscape) out += "'$'";
      inEscape = true;
      appendEscape(out, text[i++]);
      continue;
    }
    if (inEscape) out += "''";
    inEscape = false;
    if (name[i] == '\'')
      out += "'\\''";
    else
      out.append(name + i, length);
    i += length;
  }
  out += '\'';
  return out;
}
