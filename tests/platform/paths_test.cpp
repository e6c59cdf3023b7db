#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "convert/program_dir.h"

namespace {
TEST(Paths, SplitAndJoin) {
  struct Case { const char* path; const char* directory; const char* name; const char* extension; } cases[] = {
      {"DATA.TXT", "", "DATA", ".TXT"},
      {"/home/u/refs.med", "/home/u/", "refs", ".med"},
      {"dir.v2/file", "dir.v2/", "file", ""},
      {"a/b.tar.gz", "a/", "b.tar", ".gz"},
      {"/", "/", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    static PathParts parts;
    splitPath(c.path, parts);
    EXPECT_STREQ(parts.directory, c.directory) << c.path;
    EXPECT_STREQ(parts.name, c.name) << c.path;
    EXPECT_STREQ(parts.extension, c.extension) << c.path;
    char joined[pathSize];
    ASSERT_TRUE(joinPath(parts, joined, sizeof joined));
    EXPECT_STREQ(joined, c.path);
    char small[4];
    EXPECT_EQ(joinPath(parts, small, sizeof small), std::strlen(c.path) < sizeof small) << c.path;
  }
}

TEST(Paths, ProgramPathIsTheRunningBinary) {
  readProgramPath();
  EXPECT_EQ(programPath[0], '/');
  EXPECT_NE(std::strstr(programPath, "platform_tests"), nullptr);
}

TEST(Paths, MoveToProgramDirKeepsNameAndExtension) {
  std::strcpy(programPath, "/opt/tools/nuvoro");
  struct Case { const char* name; const char* moved; } cases[] = {
      {"DATA.TXT", "/opt/tools/DATA.TXT"},
      {"/old/DATA.TXT", "/opt/tools/DATA.TXT"},
      {"sub/refs", "/opt/tools/refs"},
  };
  for (const Case& c : cases) {
    char name[fileNameSize];
    std::strcpy(name, c.name);
    moveToProgramDir(name);
    EXPECT_STREQ(name, c.moved) << c.name;
  }
  // A program installed 200 characters deep still finds its files.
  std::string deep = "/" + std::string(199, 'd') + "/";
  std::strcpy(programPath, (deep + "nuvoro").c_str());
  char name[fileNameSize] = "references.txt";
  moveToProgramDir(name);
  EXPECT_EQ(std::string(name), deep + "references.txt");
  // A name that would not fit in its buffer stays as it was.
  char small[80] = "references.txt";
  moveToProgramDir(small, sizeof small);
  EXPECT_STREQ(small, "references.txt");
  // Without a directory in the program's path, the name keeps its own.
  std::strcpy(programPath, "nuvoro");
  std::strcpy(name, "/data/refs.txt");
  moveToProgramDir(name);
  EXPECT_STREQ(name, "/data/refs.txt");
}
}  // namespace
