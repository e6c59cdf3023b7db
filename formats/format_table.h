#pragma once
// The table of formats: one row for each input format and each output
// format, in the order of the menus' lists and of the format enums, which
// index it. A format is its unit (its reader or writer, its tags) and its
// row here; nothing else names it.
#include <array>
#include <cstddef>

#include "formats/conversion.h"
#include "formats/item_rules.h"
#include "formats/tagged_format.h"
#include "settings/app_settings.h"

struct InputFormatInfo {
  InputFormat format;
  const char* name;    // the menus' name: "MEDLINE"
  const char* option;  // --from: "medline"
  // Reads inputStream to its end, handing each finished reference to the
  // conversion's deliver.
  void (*read)(Conversion& conversion);
  const ItemRules* rules;       // how its full record makes the item
  const TaggedFormat* tagged;   // the tagged reader's rules; null for the others
  // The reader fills the specified record itself (the formats of the old
  // databases). A reader of today's formats fills the full record alone,
  // always, and the specified outputs get its item in the ten fields.
  bool fillsRecord;
  // Its label in the menus' Input list where the name's hot letter (its
  // first capital) is taken by another format; null: the name.
  const char* label = nullptr;
};

struct OutputFormatInfo {
  OutputFormat format;
  const char* name;    // the menus' name
  const char* option;  // --to
  // Written from the full record's item: the writer builds the reference
  // in the conversion's line, and the engine writes it.
  bool full;
  void (*header)(Conversion& conversion);  // before the first reference of a new file; may be null
  void (*write)(Conversion& conversion);
};

// Detect is no reader: it stands after the last one, and a run asked to
// detect reads the input as the format it finds.
constexpr size_t inputFormatCount = static_cast<size_t>(InputFormat::Detect);
constexpr size_t outputFormatCount = static_cast<size_t>(OutputFormat::Table) + 1;
extern const InputFormatInfo inputFormatTable[inputFormatCount];
extern const OutputFormatInfo outputFormatTable[outputFormatCount];

inline const InputFormatInfo& inputFormatInfo(InputFormat format) {
  return inputFormatTable[static_cast<size_t>(format)];
}
inline const OutputFormatInfo& outputFormatInfo(OutputFormat format) {
  return outputFormatTable[static_cast<size_t>(format)];
}

// The Input and Output lists of the menus, made of the table's names: the
// Input list ends with "Detect automatically"; both end with "".
extern const std::array<const char*, inputFormatCount + 2> inputFormatNames;
extern const std::array<const char*, outputFormatCount + 1> outputFormatNames;

// A format's name in messages and on the main screen (Detect's too).
inline const char* inputFormatName(InputFormat format) {
  return format == InputFormat::Detect ? inputFormatNames[inputFormatCount] : inputFormatInfo(format).name;
}

// The name of --from auto in the batch converter.
constexpr char detectOption[] = "auto";
