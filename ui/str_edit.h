#pragma once
// The string operations of the field editor, also used for the file-name
// prompt and the help topic headers, and the shortening of a long name.

// Inserts piece into text before index position. The caller guarantees room
// and a position not beyond the end of the text.
void strInsert(char* text, const char* piece, int position);
// Removes count characters at position. When position + count is beyond
// the text's length the text stays as it is; a text of at most one
// character with a position of 0 or less becomes empty.
void strDelete(char* text, int position, int count);
// text as it fits in width columns: whole when it does, else both its ends
// with "..." between them (the code page has no ellipsis character).
// shortened has room for the shorter of text and width characters.
void shortenInMiddle(const char* text, int width, char* shortened);
