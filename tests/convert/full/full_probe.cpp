// Converts a tagged download to RIS, BibTeX or the table through the full
// record, for the tests that read the outputs back with other programs:
//   full_probe {medline,eric,psyclit,brs} {ris,bibtex,table} INPUT OUTPUT
#include <cstdio>
#include <cstring>

#include "convert/full/full_record.h"
#include "platform/text_stream.h"
#include "tests/convert/full/full_feed.h"

// Returns 2 for wrong arguments, 1 when a stream cannot be opened or the output is bad at the end,
// and 0 otherwise. The count of references goes to standard output, apart from the converted file.
int main(int argc, char** argv) {
  struct Named {
    const char* name;
    int value;
  };
  const Named inputs[] = {{"medline", static_cast<int>(InputFormat::Medline)},
                          {"eric", static_cast<int>(InputFormat::Eric)},
                          {"psyclit", static_cast<int>(InputFormat::PsycLit)},
                          {"brs", static_cast<int>(InputFormat::BrsColleague)}};
  const Named outputs[] = {{"ris", static_cast<int>(OutputFormat::Ris)},
                           {"bibtex", static_cast<int>(OutputFormat::Bibtex)},
                           {"table", static_cast<int>(OutputFormat::Table)}};
  auto find = [](const Named* names, size_t count, const char* name) {
    for (size_t i = 0; i < count; ++i)
      if (std::strcmp(names[i].name, name) == 0) return names[i].value;
    // Marks an unknown name, so the enumerators listed above must not be negative.
    return -1;
  };
  // With another argument count argv is not read at all, and -1 leads to the usage text.
  int input = argc == 5 ? find(inputs, 4, argv[1]) : -1;
  int output = argc == 5 ? find(outputs, 3, argv[2]) : -1;
  if (input < 0 || output < 0) {
    std::fprintf(stderr, "usage: full_probe {medline,eric,psyclit,brs} {ris,bibtex,table} INPUT OUTPUT\n");
    return 2;
  }
  openStream(inputStream, argv[3], OpenMode::ReadExisting);
  openStream(outputStream, argv[4], OpenMode::WriteCreateOrEmpty);
  if (!streamGood(inputStream) || !streamGood(outputStream)) {
    std::fprintf(stderr, "full_probe: cannot open %s or %s\n", argv[3], argv[4]);
    return 1;
  }
  // The file was just emptied, so false lets a table start with its header row.
  beginFullOutput(static_cast<OutputFormat>(output), false);
  int count = feedTaggedDownload(static_cast<InputFormat>(input), static_cast<OutputFormat>(output));
  endFullOutput();
  inputStream.close();
  outputStream.close();
  std::printf("%d\n", count);
  // Asked after close, so that a failure the stream records up to then also fails the run.
  return streamGood(outputStream) ? 0 : 1;
}
