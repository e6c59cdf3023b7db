#include "ui/str_edit.h"

#include <cstring>

void strInsert(char* text, const char* piece, int position) {
  size_t pieceLength = std::strlen(piece);
  size_t tail = std::strlen(text + position) + 1;
  std::memmove(text + position + pieceLength, text + position, tail);
  std::memcpy(text + position, piece, pieceLength);
}

void strDelete(char* text, int position, int count) {
  int length = static_cast<int>(std::strlen(text));
  if (length <= 1 && position <= 0) {
    text[0] = '\0';
    return;
  }
  if (position + count > length) return;
  std::memmove(text + position, text + position + count, static_cast<size_t>(length - position - count) + 1);
}
