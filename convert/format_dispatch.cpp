// The one place where a format picks its code: the reader of each input
// format and the writer of each output format, indexed by the format.
#include "convert/app_settings.h"
#include "convert/full/full_record.h"
#include "convert/readers.h"
#include "convert/writers.h"

namespace {
int (*const readers[])() = {
    readCommaDelimited,  // InputFormat::CommaDelimited
    readTaggedInput,     // InputFormat::BrsColleague
    readTaggedInput,     // InputFormat::Eric
    readTaggedInput,     // InputFormat::Medline
    readTaggedInput,     // InputFormat::PsycLit
};

void writeFull() { writeFullReference(appSettings.outputFormat); }

void (*const writers[])() = {
    writeCommaDelimited,  // OutputFormat::CommaDelimited
    writeMedline,         // OutputFormat::Medline
    writeFull,            // OutputFormat::Ris
    writeFull,            // OutputFormat::Bibtex
    writeFull,            // OutputFormat::Table
};
}  // namespace

bool fullRecordOutput() { return appSettings.outputFormat > OutputFormat::Medline; }

int readInput() { return readers[static_cast<int>(appSettings.inputFormat)](); }

void writeReference() { writers[static_cast<int>(appSettings.outputFormat)](); }
