/*
 * Edits strings in place by shifting the tail along with its terminating zero; shortening writes
 * to a separate buffer instead.
 */
#include "ui/str_edit.h"

#include <cstdio>
#include <cstring>

void strInsert(char* text, const char* piece, int position) {
  size_t pieceLength = std::strlen(piece);
  size_t tail = std::strlen(text + position) + 1;
  // The tail moves first, since copying piece would overwrite it; the ranges may overlap, hence
  // memmove.
  std::memmove(text + position + pieceLength, text + position, tail);
  std::memcpy(text + position, piece, pieceLength);
}

void strDelete(char* text, int position, int count) {
  int length = static_cast<int>(std::strlen(text));
  // Runs before the range test, so deleting 5 from "a" at 0 still empties it.
  if (length <= 1 && position <= 0) {
    text[0] = '\0';
    return;
  }
  if (position + count > length) return;
  std::memmove(text + position, text + position + count, static_cast<size_t>(length - position - count) + 1);
}

void shortenInMiddle(const char* text, int width, char* shortened) {
  int length = static_cast<int>(std::strlen(text));
  if (length <= width) {
    std::strcpy(shortened, text);
    return;
  }
  if (width < 5) {  // no room for both ends: the start alone
    int kept = width > 0 ? width : 0;
    std::memcpy(shortened, text, static_cast<size_t>(kept));
    shortened[kept] = '\0';
    return;
  }
  // An odd leftover column goes to the tail: width 10 gives head 3, tail 4.
  int head = (width - 3) / 2;
  int tail = width - 3 - head;
  std::snprintf(shortened, static_cast<size_t>(width) + 1, "%.*s...%s", head, text, text + length - tail);
}
