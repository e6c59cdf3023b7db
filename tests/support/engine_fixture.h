#pragma once
// Runs the engine over a small input held in memory: the input goes through
// a temporary file into inputStream, the output comes back byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "engine/run.h"
#include "settings/app_settings.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Sets the formats; the separators return to "; " and blank lines to no.
  void use(InputFormat input, OutputFormat output);
  // Converts input with the reader of the input format; count gets the result.
  std::string convert(const std::string& input);
  // The same into a file of the caller's (appended to); true when the
  // output stream is still good after the run.
  bool convertInto(const std::string& input, const char* output);
  // What the writer of the output format makes of the record as it stands.
  std::string writeRecord();
  int count = 0;
  RunResult result{};  // of the last run
  // How the runs of convert and convertInto are asked for.
  RunRequest request{};

 private:
  std::string inputPath;
  std::string outputPath;
};

// The contents of a file, or "" when it cannot be read.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
// A fresh name in the test's temporary directory.
std::string temporaryPath(const char* name);
