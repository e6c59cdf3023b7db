// Names in messages as GNU coreutils quote them: each expected form is what
// `cat NAME` printed for that name.
#include "platform/quoted_name.h"

#include <gtest/gtest.h>

namespace {
// An apostrophe calls for double quotes unless another character, such as ? or (, rules them out;
// then it is written '\'' between single-quoted parts. Control characters and bytes that are no
// UTF-8 go into $'...' parts, so \xFF becomes $'\377'. Without an apostrophe, ~ and # need quotes
// only at the start.
TEST(QuotedName, NamesAreQuotedAsCoreutilsQuoteThem) {
  const struct {
    const char* name;
    // A doubled backslash here is one in the output: \\t stands for a backslash and a t, not for a
    // TAB.
    const char* shown;
  } cases[] = {
      {"refs.txt", "refs.txt"},
      {"a@b,c+d%e]f", "a@b,c+d%e]f"},
      {"caf\xC3\xA9.med", "caf\xC3\xA9.med"},
      {"x~", "x~"},
      {"a#x", "a#x"},
      {"{a", "{a"},
      {"", "''"},
      {"sp ace", "'sp ace'"},
      {"a\"b", "'a\"b'"},
      {"a:b", "'a:b'"},
      {"a=b", "'a=b'"},
      {"a\\b", "'a\\b'"},
      {"a?b", "'a?b'"},
      {"~x", "'~x'"},
      {"#x", "'#x'"},
      {"{", "'{'"},
      {"it's", "\"it's\""},
      {"it's \xC3\xA9", "\"it's \xC3\xA9\""},
      {"it's:", "\"it's:\""},
      {"#it's", "\"#it's\""},
      {"it's?", "'it'\\''s?'"},
      {"it's (1)", "'it'\\''s (1)'"},
      {"it's#", "'it'\\''s#'"},
      {"{it's", "'{it'\\''s'"},
      {"tab\there", "'tab'$'\\t''here'"},
      {"a\nb", "'a'$'\\n''b'"},
      {"a\x7F" "b", "'a'$'\\177''b'"},
      {"bad\xFFx", "'bad'$'\\377''x'"},
      {"x\xC3", "'x'$'\\303'"},
      {"\xC2\x9Bx", "''$'\\302\\233''x'"},
      {"\x1B]0;PWNED\a\x1B[31mmissing", "''$'\\033'']0;PWNED'$'\\a\\033''[31mmissing'"},
  };
  for (const auto& c : cases) EXPECT_EQ(quotedName(c.name), c.shown) << c.name;
}
}  // namespace
