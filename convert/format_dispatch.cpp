// The one place where a format picks its code: the reader of each input
// format and the writer of each output format, indexed by the format.
#include "convert/app_settings.h"
#include "convert/readers.h"
#include "convert/writers.h"

namespace {
// A run asked to detect the format has put the detected one in its place;
// only an empty input, where nothing was there to detect, is left.
int readNothing() { return 0; }

int (*const readers[])() = {
    readCommaDelimited,  // InputFormat::CommaDelimited
    readTaggedInput,     // InputFormat::BrsColleague
    readTaggedInput,     // InputFormat::Eric
    readTaggedInput,     // InputFormat::Medline
    readTaggedInput,     // InputFormat::PsycLit
    readNothing,         // InputFormat::Detect
};

void (*const writers[])() = {
    writeCommaDelimited,  // OutputFormat::CommaDelimited
    writeMedline,         // OutputFormat::Medline
};
}  // namespace

int readInput() { return readers[static_cast<int>(appSettings.inputFormat)](); }

void writeReference() { writers[static_cast<int>(appSettings.outputFormat)](); }
