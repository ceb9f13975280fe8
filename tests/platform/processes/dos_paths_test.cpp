/*
 * Checks how DOS names become native paths and how errno values become DOS error numbers, using
 * real directories for the lookups. A name passed to resolve comes back as a native path and an
 * error, where 0 means that the name could be mapped, not that the file exists. RunBuiltIn works
 * on the same DosPaths and moves the process's working directory, which the drives must not
 * follow.
 */
#include "platform/files/dos_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/processes/commands.h"
#include "testkit/fake_platform.h"

namespace bellwort {
namespace {

using testing::FakePlatform;

TEST(DosPaths, MapsDrivesAndMatchesCaseInsensitively) {
  FakePlatform fake;
  fake.writeFile("pcb/Main/users", "x");
  const std::string root = fake.root().string();
  // Parts found on disk take the spelling they have there, and trailing spaces are dropped. A name
  // with neither a drive nor a leading backslash stays relative but is still matched for case.
  struct Case {
    std::string name;
    std::string native;
  } cases[] = {
      {"C:\\PCB\\MAIN\\USERS", root + "/pcb/Main/users"},
      {"c:\\pcb\\main\\users", root + "/pcb/Main/users"},
      {"C:\\PCB\\MAIN\\NEWFILE", root + "/pcb/Main/NEWFILE"},  // missing: kept as spelled
      {"C:\\NOSUCH\\X", root + "/NOSUCH/X"},
      {"C:USERS.DAT", root + "/USERS.DAT"},
      {"C:\\", root},
      {"C:\\PCB\\MAIN\\USERS  ", root + "/pcb/Main/users"},
      {"PCB\\MAIN\\USERS", "pcb/Main/users"},
      {"\\PCB\\MAIN", root + "/pcb/Main"},
      {root + "/pcb/main/USERS", root + "/pcb/Main/users"},
  };
  for (const Case& c : cases) {
    const ResolvedPath resolved = fake.paths.resolve(c.name);
    EXPECT_EQ(resolved.error, 0) << c.name;
    EXPECT_EQ(resolved.native, c.native) << c.name;
  }
  EXPECT_EQ(fake.paths.resolve("Q:\\X").error, dos_error::kInvalidDrive);
  EXPECT_EQ(fake.paths.resolve("").error, dos_error::kFileNotFound);
}

TEST(DosPaths, EnvironmentMapsDrives) {
  const DosPaths paths = DosPaths::fromEnvironment({{'N', "/srv/board"}});
  // Asserted first because at() throws for a missing drive.
  ASSERT_EQ(paths.drives().count('N'), 1u);
  EXPECT_EQ(paths.drives().at('N'), "/srv/board");
}

// A drive given as a relative directory names the directory it named at start, so a CD
// made later through the command processor does not move the drive.
TEST(DosPaths, ARelativeDriveStaysWhereItWasAfterCd) {
  FakePlatform fake;
  fake.writeFile("board/PCB/Users", "x");
  const std::string board = (fake.root() / "board").string();
  const DosPaths paths = DosPaths::fromEnvironment({{'R', "board"}});
  // The steps build on each other's working directory. If R still meant the relative board, the
  // second step would look inside board/PCB/board. The last name has no drive, so it must follow
  // the CD to R.
  struct Step {
    const char* command;
    const char* name;
    std::string native;
  } steps[] = {
      {"CD R:\\PCB", "R:\\PCB\\USERS", board + "/PCB/Users"},
      {"CD R:\\", "R:\\PCB\\USERS", board + "/PCB/Users"},
      {"CD R:\\PCB", "\\PCB\\USERS", board + "/PCB/Users"},
  };
  for (const Step& step : steps) {
    EXPECT_TRUE(RunBuiltIn(paths, step.command)) << step.command;
    const ResolvedPath resolved = paths.resolve(step.name);
    EXPECT_EQ(resolved.error, 0) << step.command;
    EXPECT_EQ(resolved.native, step.native) << step.command;
  }
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(board) / "PCB");
}

TEST(DosPaths, ErrnoBecomesDosErrors) {
  FakePlatform fake;
  const std::string root = fake.root().string();
  // For ENOENT the path decides: missing lies in an existing directory and gives 2, while
  // nodir/missing has no such directory and gives 3.
  struct Case {
    int error;
    std::string path;
    int dos;
  } cases[] = {
      {ENOENT, root + "/missing", 2},
      {ENOENT, root + "/nodir/missing", 3},
      {ENOTDIR, root + "/x", 3},
      {ENAMETOOLONG, root, 3},
      {EACCES, root, 5},
      {EPERM, root, 5},
      {EROFS, root, 5},
      {EISDIR, root, 5},
      {EMFILE, root, 4},
      {EBADF, root, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosPaths::errorFromErrno(c.error, c.path), c.dos) << c.error << " " << c.path;
  }
}

}  // namespace
}  // namespace bellwort
