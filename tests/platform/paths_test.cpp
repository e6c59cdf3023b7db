#include "platform/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/program_dir.h"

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
    char name[pathSize];
    std::strcpy(name, c.name);
    moveToProgramDir(name);
    EXPECT_STREQ(name, c.moved) << c.name;
  }
  // A program installed 200 characters deep still finds its files.
  std::string deep = "/" + std::string(199, 'd') + "/";
  std::strcpy(programPath, (deep + "nuvoro").c_str());
  char name[pathSize] = "references.txt";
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

// What the file-problem dialogs ask before they write: is a name taken (a
// dangling link is: writing through it would create its target), and do two
// names lead to one file (the output would overwrite the input).
TEST(Paths, FileExistsAndSameFile) {
  std::string dir = ::testing::TempDir() + "nuvoro-paths-" + std::to_string(getpid()) + "/";
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(std::filesystem::create_directories(dir + "sub"));
  std::ofstream(dir + "refs.med") << "PMID- 1\n";
  std::ofstream(dir + "other.med") << "PMID- 1\n";
  ASSERT_EQ(link((dir + "refs.med").c_str(), (dir + "hard.med").c_str()), 0);
  ASSERT_EQ(symlink("refs.med", (dir + "soft.med").c_str()), 0);
  ASSERT_EQ(symlink("gone.med", (dir + "dangling.med").c_str()), 0);
  const struct {
    const char* name;
    bool exists;
  } names[] = {{"refs.med", true}, {"dangling.med", true}, {"gone.med", false}, {"sub", true}};
  for (const auto& n : names) EXPECT_EQ(fileExists((dir + n.name).c_str()), n.exists) << n.name;
  const struct {
    const char* other;
    bool same;
  } pairs[] = {{"refs.med", true}, {"./refs.med", true}, {"sub/../refs.med", true}, {"hard.med", true},
               {"soft.med", true}, {"other.med", false}, {"gone.med", false},       {"dangling.med", false}};
  for (const auto& p : pairs)
    EXPECT_EQ(sameFile((dir + "refs.med").c_str(), (dir + p.other).c_str()), p.same) << p.other;
  std::filesystem::remove_all(dir);
}
}  // namespace
