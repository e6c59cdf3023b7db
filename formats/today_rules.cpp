#include "formats/today_rules.h"

#include <cstring>

#include "formats/item_rules.h"
#include "platform/byte_scan.h"
#include "record/char_class.h"

void takeLinkedDoi(FullItem& item, ItemField field, const char* text, size_t length) {
  constexpr char resolver[] = "doi.org/";
  if (const char* at = findBytes(text, text + length, resolver, sizeof resolver - 1)) {
    length -= static_cast<size_t>(at + sizeof resolver - 1 - text);
    text = at + sizeof resolver - 1;
  } else if (length > 4 && (std::memcmp(text, "doi:", 4) == 0 || std::memcmp(text, "DOI ", 4) == 0)) {
    text += 4;
    length -= 4;
  }
  while (length > 0 && *text == ' ') ++text, --length;
  if (length > 3 && std::memcmp(text, "10.", 3) == 0) addIdentifier(item, field, text, length);
}

void takeSlashDate(FullItem& item, ItemField field, const char* text, size_t length) {
  size_t year = 0;
  while (year < length && isDigit(static_cast<unsigned char>(text[year]))) ++year;
  if (year != 4) return;
  size_t start = derivedStart(item);
  addPiece(item, text, 4);
  size_t at = 4;
  // Month and day, each one or two digits after a slash or a hyphen.
  for (int part = 0; part < 2 && at < length && (text[at] == '/' || text[at] == '-'); ++part) {
    size_t digits = 0;
    while (at + 1 + digits < length && digits < 3 && isDigit(static_cast<unsigned char>(text[at + 1 + digits]))) ++digits;
    if (digits == 0 || digits > 2) break;
    addPiece(item, digits == 1 ? "-0" : "-", digits == 1 ? 2 : 1);
    addPiece(item, text + at + 1, digits);
    at += 1 + digits;
  }
  addDerived(item, field, start);
}

void takeYearAndDate(FullItem& item, ItemField field, const char* text, size_t length) {
  takeYear(item, field, text, length);
  takeSlashDate(item, DateField, text, length);
}

void takeNumberedPages(FullItem& item, ItemField field, const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (isDigit(static_cast<unsigned char>(text[i]))) return addPages(item, field, text, length);
}

void takeCommaList(FullItem& item, ItemField field, const char* text, size_t length) {
  const char* separator = std::memchr(text, ';', length) ? ";" : ",";
  forEachPiece(text, length, separator, item, field, takeAsIs);
}
