#pragma once
// AppSettings: the program-wide settings the menus change and the run reads.
// Plain data in a header of its own, so that ui/ may read beepOn and
// monochrome without depending on the rest of the engine.
#include <cstdint>

#include "platform/paths.h"

// Detect is the user's choice only: a run looks at the start of the input
// and reads it as one of the others before any reader sees it.
enum class InputFormat : uint8_t {
  CommaDelimited = 0,
  BrsColleague = 1,
  Eric = 2,
  Medline = 3,
  PsycLit = 4,
  EndnoteXml = 5,
  PubmedXml = 6,
  Ris = 7,
  Ovid = 8,
  WebOfScience = 9,
  Table = 10,
  Bibtex = 11,
  Detect = 12
};
enum class OutputFormat : uint8_t { CommaDelimited = 0, Medline = 1, Ris = 2, Bibtex = 3, Table = 4 };

// A whole Linux path (PATH_MAX): a name is never cut to fit.
constexpr int fileNameSize = pathSize;
constexpr int separatorSize = 3;  // up to 2 characters

struct AppSettings {
  char inputFileName[fileNameSize];
  char outputFileName[fileNameSize];
  InputFormat inputFormat;
  OutputFormat outputFormat;
  char outAuthorSep[separatorSize];
  char outKeywordSep[separatorSize];
  char inAuthorSep[separatorSize];
  char inKeywordSep[separatorSize];
  uint8_t blankLineSeparated;
  int16_t beepOn;
  int16_t monochrome;
};

extern AppSettings appSettings;
