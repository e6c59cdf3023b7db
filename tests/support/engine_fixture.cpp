/*
 * Lets a test convert a string: the text is written to a temporary file, opened as inputStream,
 * run through convertInput() and read back from a second file. The streams, the settings and the
 * record are globals shared with the engine, so SetUp() puts them in a known state, and TearDown()
 * closes what a test left open before deleting both files. Formats are chosen with use() before
 * converting, and request is passed on as the test left it.
 */
#include "tests/support/engine_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "formats/writers.h"
#include "platform/headless/headless.h"
#include "platform/text_stream.h"
#include "record/record.h"

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << content;
}

std::string temporaryPath(const char* name) {
  const char* directory = std::getenv("TMPDIR");
  std::string base = directory && *directory ? directory : "/tmp";
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Drawn once per process, so the same name gives the same path throughout a test while parallel
  // runs stay apart.
  static const std::string run = std::to_string(std::random_device{}());
  std::string unique = std::string(test ? test->name() : "engine") + "_" + run;
  // Names of parameterised tests contain slashes, which would be taken for directories.
  for (char& c : unique)
    if (c == '/') c = '_';
  return base + "/nuvoro_" + unique + "_" + name;
}

void EngineTest::SetUp() {
  headlessReset();
  inputPath = temporaryPath("in");
  outputPath = temporaryPath("out");
  use(InputFormat::Medline, OutputFormat::Medline);
  request = {};
  clearReference();
}

void EngineTest::TearDown() {
  if (inputStream.isOpen()) inputStream.close();
  if (outputStream.isOpen()) outputStream.close();
  std::remove(inputPath.c_str());
  std::remove(outputPath.c_str());
}

void EngineTest::use(InputFormat input, OutputFormat output) {
  appSettings.inputFormat = input;
  appSettings.outputFormat = output;
  std::strcpy(appSettings.inAuthorSep, "; ");
  std::strcpy(appSettings.inKeywordSep, "; ");
  std::strcpy(appSettings.outAuthorSep, "; ");
  std::strcpy(appSettings.outKeywordSep, "; ");
  appSettings.blankLineSeparated = 0;
}

std::string EngineTest::convert(const std::string& input) {
  writeFile(inputPath, input);
  openStream(inputStream, inputPath.c_str(), OpenMode::ReadExisting);
  openStream(outputStream, outputPath.c_str(), OpenMode::WriteCreateOrEmpty);
  EXPECT_TRUE(streamGood(inputStream) && streamGood(outputStream));
  result = convertInput(request);
  count = result.count;
  inputStream.close();
  outputStream.close();
  // Checked again after closing, because buffered output may fail only when it is written out.
  EXPECT_TRUE(streamGood(outputStream));
  return readFile(outputPath);
}

bool EngineTest::convertInto(const std::string& input, const char* output) {
  writeFile(inputPath, input);
  openStream(inputStream, inputPath.c_str(), OpenMode::ReadExisting);
  openStream(outputStream, output, OpenMode::WriteAppend);
  result = convertInput(request);
  count = result.count;
  // Without the flush, text still in the buffer could hide a write error from the state read next.
  outputStream.flush();
  bool good = streamGood(outputStream);
  inputStream.close();
  outputStream.close();
  return good;
}

// Runs no conversion, so the test must have filled the global record first; the writer takes its
// fields from there.
std::string EngineTest::writeRecord() {
  openStream(outputStream, outputPath.c_str(), OpenMode::WriteCreateOrEmpty);
  if (appSettings.outputFormat == OutputFormat::Medline)
    writeMedline();
  else
    writeCommaDelimited();
  outputStream.close();
  return readFile(outputPath);
}
