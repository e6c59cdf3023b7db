#pragma once
// The two string operations of the field editor, also used for the file-name
// prompt and the help topic headers.

// Inserts piece into text before index position. The caller guarantees room
// and a position not beyond the end of the text.
void strInsert(char* text, const char* piece, int position);
// Removes count characters at position. When position + count is beyond
// the text's length the text stays as it is; a text of at most one
// character with a position of 0 or less becomes empty.
void strDelete(char* text, int position, int count);
