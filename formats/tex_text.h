#pragma once
// TeX as BibTeX values hold it, as UTF-8 text: accents ({\"u}, \'{e},
// \v s), named letters (\ss, \o), escapes (\&, \%), groups' braces and
// math shifts dropped, ties and runs of blanks and line ends one blank.
#include <cstddef>

#include "record/flat_buffer.h"

void appendTexText(ByteBuffer& out, const char* text, size_t length);
// True where the text is its own UTF-8: nothing of TeX in it, no blank first.
bool isPlainTex(const char* text, size_t length);
