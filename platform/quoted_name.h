#pragma once
// A file name as a message shows it: the way GNU coreutils quote names
// (their shell-escape style), so that a name holding escape sequences cannot
// drive the terminal the message goes to, and can be pasted back into a
// shell. A plain name stands bare; one with blanks or shell characters in
// single quotes ("'my file'"), or in double quotes when a single quote is
// its only trouble; control characters and bytes that are no UTF-8 go in
// $'...' with C escapes ("'tab'$'\t''here'", "''$'\033'']0;X'").
#include <string>

std::string quotedName(const char* name);
