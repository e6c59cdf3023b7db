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

TEST_F(OutOfMemory, AReadersBufferIsAnErrorNotAnInputOfNothing) {
  constexpr const char* tagged = "TI  - A\n\nTI  - B\n";
  struct Case { InputFormat format; const char* input; } cases[] = {
      {InputFormat::Medline, tagged},      {InputFormat::Eric, tagged}, {InputFormat::PsycLit, tagged},
      {InputFormat::BrsColleague, tagged}, {InputFormat::CommaDelimited, "\"A\",\"T\"\n\"B\"\n"},
  };
  for (const Case& c : cases)
    for (OutputFormat output : {OutputFormat::CommaDelimited, OutputFormat::Ris}) {
      use(c.format, output);
      failArrayNew = true;
      std::string out = convert(c.input);
      failArrayNew = false;
      EXPECT_TRUE(result.outOfMemory) << static_cast<int>(c.format);
      EXPECT_EQ(count, 0);
      EXPECT_EQ(out, "");
      convert(c.input);
      EXPECT_FALSE(result.outOfMemory) << "the next run has its memory";
    }
}
}  // namespace
