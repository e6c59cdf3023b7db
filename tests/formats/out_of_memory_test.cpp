// A reader that finds no memory for what it needs ends the run with the
// error, as a buffer of the conversion that cannot grow does: never as an
// input in which nothing was recognised. This program's nothrow array new
// fails on demand.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include "tests/support/engine_fixture.h"

namespace {
bool failArrayNew = false;
}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (failArrayNew) return nullptr;
  return ::operator new[](size);
}

namespace {
using OutOfMemory = EngineTest;

TEST_F(OutOfMemory, TheTaggedReadersLineBufferIsAnErrorNotAnInputOfNothing) {
  for (InputFormat format : {InputFormat::Medline, InputFormat::Eric, InputFormat::PsycLit, InputFormat::BrsColleague})
    for (OutputFormat output : {OutputFormat::CommaDelimited, OutputFormat::Ris}) {
      use(format, output);
      failArrayNew = true;
      std::string out = convert("TI  - A\n\nTI  - B\n");
      failArrayNew = false;
      EXPECT_TRUE(result.outOfMemory) << static_cast<int>(format);
      EXPECT_EQ(count, 0);
      EXPECT_EQ(out, "");
      convert("TI  - A\n");
      EXPECT_FALSE(result.outOfMemory) << "the next run has its memory";
    }
}

TEST_F(OutOfMemory, TheCommaReadersBlockIsAnErrorNotAnInputOfNothing) {
  for (OutputFormat output : {OutputFormat::CommaDelimited, OutputFormat::Ris}) {
    use(InputFormat::CommaDelimited, output);
    failArrayNew = true;
    std::string out = convert("\"A\",\"T\"\n\"B\"\n");
    failArrayNew = false;
    EXPECT_TRUE(result.outOfMemory) << static_cast<int>(output);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(out, "");
    convert("\"A\"\n");
    EXPECT_FALSE(result.outOfMemory) << "the next run has its memory";
    EXPECT_EQ(count, 1);
  }
}
}  // namespace
