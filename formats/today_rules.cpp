/*
 * Turns the text of one entry into values of an item, for the readers' tag tables. Each rule looks
 * at the shape of the text first, and a text of the wrong shape may add nothing. Dates are built
 * piece by piece between derivedStart and addDerived, while DOIs, pages and lists go on as parts
 * of the text given.
 */
#include "formats/today_rules.h"

#include <cstring>

#include "formats/item_rules.h"
#include "platform/byte_scan.h"
#include "record/char_class.h"

void takeLinkedDoi(FullItem& item, ItemField field, const char* text, size_t length) {
  constexpr char resolver[] = "doi.org/";
  // The resolver is looked for anywhere in the text, so scheme and host before it do not matter.
  // What remains must start with "10." or nothing is added.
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

namespace {
// Takes 0 to 99 only: 3 gives "-03".
void addTwoDigits(FullItem& item, int number) {
  char digits[3] = {'-', static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
  addPiece(item, digits, 3);
}

// "2015 Mar 3", "Sep 2015", "2019 MAR-APR": the year, a month's name, a day.
void takeWordDate(FullItem& item, ItemField field, const char* text, size_t length) {
  static constexpr char months[] = "janfebmaraprmayjunjulaugsepoctnovdec";
  const char* year = nullptr;
  int month = 0, day = 0;
  // In "2015 Mar 3" the words set year, month 3 and day 3, giving "2015-03-03". A day counts only
  // after a month, and the first month wins, so "2019 MAR-APR" gives "2019-03".
  for (size_t at = 0; at < length;) {
    size_t end = at;
    while (end < length && text[end] != ' ' && text[end] != '-' && text[end] != ',') ++end;
    size_t word = end - at;
    bool digits = word > 0;
    for (size_t i = at; i < end; ++i) digits = digits && isDigit(static_cast<unsigned char>(text[i]));
    if (digits && word == 4 && !year) {
      year = text + at;
    } else if (digits && word <= 2 && month && !day) {
      day = text[at] - '0';
      if (word == 2) day = day * 10 + text[at + 1] - '0';
    } else if (word >= 3 && !month) {
      char name[3];
      // Setting bit 0x20 makes ASCII capitals small, to match the table.
      for (int i = 0; i < 3; ++i) name[i] = static_cast<char>(text[at + i] | 0x20);
      for (int m = 0; m < 12 && !month; ++m)
        if (std::memcmp(months + 3 * m, name, 3) == 0) month = m + 1;
    }
    at = end + 1;
  }
  if (!year) return;
  size_t start = derivedStart(item);
  addPiece(item, year, 4);
  if (month) addTwoDigits(item, month);
  // A day out of range is left out, but year and month stay.
  if (month && day >= 1 && day <= 31) addTwoDigits(item, day);
  addDerived(item, field, start);
}
}  // namespace

void takeDate(FullItem& item, ItemField field, const char* text, size_t length) {
  size_t year = 0;
  while (year < length && isDigit(static_cast<unsigned char>(text[year]))) ++year;
  if (year != 4 || (length > 4 && text[4] != '/' && text[4] != '-')) return takeWordDate(item, field, text, length);
  size_t start = derivedStart(item);
  addPiece(item, text, 4);
  size_t at = 4;
  // Month and day, each one or two digits after a slash or a hyphen.
  for (int part = 0; part < 2 && at < length && (text[at] == '/' || text[at] == '-'); ++part) {
    // Counts up to three digits so that a longer run is refused, not cut to its first two.
    // "2016/09//" takes "-09", finds no digit after the next slash and ends as "2016-09".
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
  takeDate(item, DateField, text, length);
}

void takeNumberedPages(FullItem& item, ItemField field, const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (isDigit(static_cast<unsigned char>(text[i]))) return addPages(item, field, text, length);
}

void takeCommaList(FullItem& item, ItemField field, const char* text, size_t length) {
  // One semicolon anywhere makes commas part of the values: "a, b; c" is split into "a, b" and
  // "c".
  const char* separator = std::memchr(text, ';', length) ? ";" : ",";
  forEachPiece(text, length, separator, item, field, takeAsIs);
}
