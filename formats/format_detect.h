#pragma once
// Which input format a download is in, told from its first bytes (at most
// detectionWindow of them, as the input stream delivers them).
#include <cstddef>
#include <cstdint>

#include "settings/app_settings.h"

constexpr size_t detectionWindow = 64 * 1024;

enum class Detection : uint8_t {
  Readable,  // one of the input formats
  Foreign,   // a known layout that Nuvoro does not read (CSV with a header row, ...)
  Unknown,
};

struct DetectedFormat {
  Detection result;
  InputFormat format;       // the reader to use, when Readable
  bool blankLineSeparated;  // comma-delimited input: blank lines stand between references
  const char* name;         // for messages: "MEDLINE", "RIS"; "" when Unknown
  // The database that wrote it, where the download tells: "Scopus",
  // "Embase"; "" when it does not, or when the name says it already.
  char database[80];
};

// "RIS (Scopus)", "MEDLINE": the name and the database.
void nameDetected(const DetectedFormat& detected, char* text, size_t size);

DetectedFormat detectFormat(const unsigned char* text, size_t length);
// Why a download is not converted: "looks like CSV with a header row,
// which Nuvoro does not read", or "not recognised". For a readable format, its name.
void describeDetection(const DetectedFormat& detected, char* text, size_t size);

// For a run asked to detect the format: looks at the opened inputStream's
// look-ahead (nothing is taken from it, so standard input works too) and,
// when the format is one Nuvoro reads, sets the input format and the
// blank-line choice for the readers. The caller puts InputFormat::Detect
// back after the run.
DetectedFormat useDetectedFormat();
