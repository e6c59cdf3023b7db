#pragma once
// The field handlers of the tagged reader (readTaggedInput is in readers.h).
// Each takes the current line, which it may change in place, and its
// length, and returns the FieldCode of the field that continuation lines
// extend.

enum FieldCode : int { NoCode = -1, AuthorsCode = 0, TitleCode = 1, KeywordsCode = 2, SourceCode = 3 };

int addAuthors(char* line, int length);
int addTitle(char* line, int length);
int addKeywords(char* line, int length);

// The specified fields tidied at the end of a reference, as the tagged
// formats leave them: no full stop after the title, no separator after the
// last author or keyword, no trailing blanks.
void tidyReference();
