// Finding programs as execvp does, the one search every start by name goes through.
#include "platform/processes/program_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testkit/fake_platform.h"

namespace bellwort {
namespace {

namespace fs = std::filesystem;

TEST(ProgramSearch, PathDirectoriesAsExecvpReadsThem) {
  struct Case {
    // A null pointer stands for PATH unset, which gives the two default directories, while an
    // empty PATH is a single empty entry. An empty entry means the current directory wherever it
    // falls: "/a::/b" splits into "/a", "" and "/b", and the middle one becomes ".".
    const char* path;
    std::vector<std::string> directories;
  } cases[] = {
      {nullptr, {"/usr/bin", "/bin"}},      {"", {"."}},          {"/a", {"/a"}},
      {"/a:/b c:/d", {"/a", "/b c", "/d"}}, {":/a", {".", "/a"}}, {"/a:", {"/a", "."}},
      {"/a::/b", {"/a", ".", "/b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathDirectories(c.path), c.directories) << (c.path ? c.path : "unset");
  }
}

// Gives each test a PATH of "one", a directory that is never created, and "two", so a search must
// pass over the missing entry to reach "two".
class ProgramSearchOnPath : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied before setenv changes the variable, because the pointer getenv returns may not
    // outlive that. PATH must be set when the tests start.
    oldPath_ = std::getenv("PATH");
    for (const char* folder : {"one", "two"}) fs::create_directory(fake.root() / folder);
    program("one/plain", 0644);  // not executable
    program("one/Mixed", 0755);  // found only ignoring case
    program("two/plain", 0755);  // the first runnable one
    program("two/both", 0755);
    program("one/both", 0755);  // first on PATH
    // Its mode has the execute bits, so permissions alone would let it pass as a program; only its
    // being a directory rules it out.
    fs::create_directory(fake.root() / "one" / "folder");
    ::chmod((fake.root() / "one" / "folder").c_str(), 0755);
    ::setenv("PATH", (dir("one") + ":" + dir("missing") + ":" + dir("two")).c_str(), 1);
  }
  void TearDown() override { ::setenv("PATH", oldPath_.c_str(), 1); }
  std::string dir(const char* name) const { return (fake.root() / name).string(); }
  // The stream creates the file without execute bits, and chmod then sets the exact mode whatever
  // the umask. The folder in the name must already exist.
  void program(const char* name, mode_t mode) {
    std::ofstream(fake.root() / name) << "#!/bin/sh\n";
    ::chmod((fake.root() / name).c_str(), mode);
  }

  testing::FakePlatform fake;
  std::string oldPath_;
};

TEST_F(ProgramSearchOnPath, FindsTheFirstRunnableProgram) {
  struct Case {
    std::string name;
    std::string found;
    // Empty also when the exact name can be run: "Mixed" gives nothing here, "MIXED" gives
    // one/Mixed. "PLAIN" passes over one/plain, which is not executable, and ends at two/plain. A
    // name with a slash is not searched for, so FindProgram returns it unchanged even though no
    // such file was made.
    std::string ignoringCase;
  } cases[] = {
      {"plain", dir("two") + "/plain", ""},
      {"both", dir("one") + "/both", ""},
      {"mixed", "", dir("one") + "/Mixed"},
      {"MIXED", "", dir("one") + "/Mixed"},
      {"Mixed", dir("one") + "/Mixed", ""},
      {"PLAIN", "", dir("two") + "/plain"},
      {"folder", "", ""},
      {"nothing", "", ""},
      {"", "", ""},
      {"./relative/path", "./relative/path", ""},
      {"/abs/path", "/abs/path", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindProgram(c.name), c.found) << c.name;
    EXPECT_EQ(FindOnPathIgnoringCase(c.name), c.ignoringCase) << c.name;
  }
  EXPECT_TRUE(IsExecutableFile(dir("two") + "/plain"));
  EXPECT_FALSE(IsExecutableFile(dir("one") + "/plain"));
  EXPECT_FALSE(IsExecutableFile(dir("one") + "/folder"));
}

}  // namespace
}  // namespace bellwort
