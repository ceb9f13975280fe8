/*
 * Checks the drive mapping file BELLWORT.DRV from its text to its use. ParseDriveMappings is tried
 * on strings, then WriteDriveMapping and ReadDriveMappingFile on real files, including ones that
 * must be refused. The DosPaths tests then cover what wins over the file, what a reload does with
 * a bad one and what advice a failing drive gives. Errors are expected as DriveMappingError with a
 * text that names the file, and the line where one is at fault.
 */
#include "platform/files/drive_mapping_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/dos_paths.h"
#include "testkit/fake_platform.h"
#include "testkit/text_files.h"

namespace bellwort {
namespace {

using testing::ReadWholeFile;

using testing::FakePlatform;

TEST(DriveMappingFile, ReadsMappingsCommentsAndDosLineEnds) {
  ::setenv("HOME", "/home/sysop", 1);
  struct Expected {
    char letter;
    std::string directory;
    int lineNumber;
  };
  struct Case {
    const char* text;
    std::vector<Expected> expected;
  } cases[] = {
      {"", {}},
      {"# only a comment\n\n   \n", {}},
      {"C: /srv/pcboard\n", {{'C', "/srv/pcboard", 1}}},
      {"c:/srv/pcboard", {{'C', "/srv/pcboard", 1}}},
      {"  D:\t/mnt/node files  \r\n", {{'D', "/mnt/node files", 1}}},
      {"# board\r\nC: /srv/pcb\r\n\r\nE: ~/spool\r\n\x1a",
       {{'C', "/srv/pcb", 2}, {'E', "/home/sysop/spool", 4}}},
      {"C: board\n", {{'C', "/etc/bellwort/board", 1}}},
      {"C: /a\n\x1aQ nonsense after the end of the file", {{'C', "/a", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The second argument is only a name here. Its directory is the base for relative mappings, so
    // "board" becomes /etc/bellwort/board.
    const auto got = ParseDriveMappings(c.text, "/etc/bellwort/BELLWORT.DRV");
    // Must stop the test on a mismatch, because the loop indexes the expected entries by the size
    // of the result.
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].letter, c.expected[i].letter);
      EXPECT_EQ(got[i].directory, c.expected[i].directory);
      EXPECT_EQ(got[i].lineNumber, c.expected[i].lineNumber);
    }
  }
}

TEST(DriveMappingFile, ABadLineIsNamedWithItsNumber) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"C: /a\nC /srv\n",
       "B.DRV line 2: \"C /srv\" is not a drive mapping; write a drive letter, a colon and the "
       "directory, as \"C: /srv/pcboard\", or \"dosbox\" and a DOSBox configuration (# starts a "
       "comment)"},
      {"# x\nC:\n", "B.DRV line 2: \"C:\" is not a drive mapping"},
      {"1: /x\n", "B.DRV line 1: \"1: /x\" is not a drive mapping"},
      {"export BELLWORT_DRIVE_C=/x\n", "B.DRV line 1: \"export BELLWORT_DRIVE_C=/x\" is not"},
      {"C: /a\n\nc: /b\n",
       "B.DRV line 3: drive C: is mapped already on line 1; keep one of the two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseDriveMappings(c.text, "B.DRV");
      ADD_FAILURE() << "accepted";
    } catch (const DriveMappingError& error) {
      // rfind with position 0 matches only at the very start, so this is a prefix test. The short
      // messages leave out the advice that follows.
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
  }
}

TEST(DriveMappingFile, WritingKeepsTheOtherLinesAndReplacesTheDrive) {
  FakePlatform fake;
  const std::string path = (fake.root() / "BELLWORT.DRV").string();
  // The letter is given in lower case and must be written as "D:".
  WriteDriveMapping(path, 'd', "/srv/d");
  const std::string made = ReadWholeFile(path);
  EXPECT_EQ(made.rfind("# ", 0), 0u) << made;  // a new file says what it is
  EXPECT_NE(made.find("\nD: /srv/d\n"), std::string::npos) << made;

  fake.writeFile("BELLWORT.DRV", "# mine\nC: /srv/pcb\nD: /old\n# end\n");
  // A drive that is there already is replaced on its own line, keeping its place before "# end"; a
  // new one goes to the end of the file.
  WriteDriveMapping(path, 'D', "/new dir");
  WriteDriveMapping(path, 'E', "/e");
  EXPECT_EQ(ReadWholeFile(path), "# mine\nC: /srv/pcb\nD: /new dir\n# end\nE: /e\n");
  const auto lines = ReadDriveMappingFile(path);
  // Comments give no entries, so the three are C, D and E, and index 1 is the replaced D.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].directory, "/new dir");
  // Counts what is left in the directory: the mapping file alone, with no temporary file from the
  // writes.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fake.root()), {}), 1)
      << "a file left beside it";
}

TEST(DriveMappingFile, AFileThatCannotBeWrittenIsNamed) {
  FakePlatform fake;
  // The directory "locked" is never created, so there is nowhere to put the file. The error must
  // name the path, and nothing may appear there.
  const std::string path = (fake.root() / "locked" / "BELLWORT.DRV").string();
  try {
    WriteDriveMapping(path, 'C', "/x");
    ADD_FAILURE() << "written";
  } catch (const DriveMappingError& error) {
    EXPECT_NE(std::string(error.what()).find("locked/BELLWORT.DRV"), std::string::npos)
        << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A FIFO in the file's place is refused at once, and the file is replaced the way every
// settings file is: a link planted at a temporary name beside it is never written through.
TEST(DriveMappingFile, NeitherAFifoNorAPlantedLinkIsFollowed) {
  FakePlatform fake;
  const std::filesystem::path fifo = fake.root() / "FIFO.DRV";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(ReadDriveMappingFile(fifo.string()), DriveMappingError);

  const std::string path = (fake.root() / "BELLWORT.DRV").string();
  const std::filesystem::path victim = fake.root() / "victim";
  fake.writeFile("victim", "precious\n");
  // If the writer opened this name and followed the link, the new mapping would land in the victim
  // file. Its unchanged content shows that it did not.
  std::filesystem::create_symlink(victim, path + ".new");
  WriteDriveMapping(path, 'C', "/srv/pcb");
  EXPECT_EQ(ReadWholeFile(victim), "precious\n");
  EXPECT_NE(ReadWholeFile(path).find("C: /srv/pcb\n"), std::string::npos);
}

TEST(DriveMappingFile, AFileWithNoLineEndIsRefused) {
  for (const testing::EndlessText& endless : testing::EndlessTexts()) {
    SCOPED_TRACE(endless.what);
    // A new root for each text, so that nothing planted by one round is there in the next.
    FakePlatform fake;
    const std::filesystem::path path = fake.root() / "BELLWORT.DRV";
    endless.plant(path);
    EXPECT_THROW(ReadDriveMappingFile(path.string()), DriveMappingError);
    // Writing is refused too: keeping the other lines means reading the old file first.
    EXPECT_THROW(WriteDriveMapping(path.string(), 'C', "/srv/pcb"), DriveMappingError);
  }
}

TEST(DriveMappingFile, TheEnvironmentOverridesTheFile) {
  FakePlatform fake;
  std::filesystem::create_directories(fake.root() / "board/PCB");
  std::filesystem::create_directories(fake.root() / "elsewhere");
  // D's line names a missing directory on purpose: the value from the environment replaces it, so
  // no advice about D may come up at the end.
  fake.writeFile("BELLWORT.DRV", "C: board\nD: /no/such/dir\n");
  const DosPaths paths = DosPaths::fromEnvironment({{'D', (fake.root() / "elsewhere").string()}});
  // The DOS name finds the directory in whatever case it has on disk, here "PCB". Below D, "X"
  // does not exist and keeps the spelling it was asked for.
  EXPECT_EQ(paths.resolve("C:\\pcb").native, (fake.root() / "board/PCB").string());
  EXPECT_EQ(paths.resolve("D:\\X").native, (fake.root() / "elsewhere/X").string());
  EXPECT_EQ(paths.origin('C'), "line 1 of BELLWORT.DRV");
  EXPECT_EQ(paths.origin('D'), "BELLWORT_DRIVE_D");
  EXPECT_EQ(paths.origin('E'), "");
  EXPECT_EQ(paths.mappingFile(), (fake.root() / "BELLWORT.DRV").string());
  EXPECT_TRUE(paths.mappingAdvice().empty());
}

TEST(DriveMappingFile, ABadFileStopsTheStartButNotAReload) {
  FakePlatform fake;
  fake.writeFile("BELLWORT.DRV", "C: /srv/a\n");
  DosPaths paths = DosPaths::fromEnvironment({});
  fake.writeFile("BELLWORT.DRV", "C: /srv/b\nD:\n");
  EXPECT_EQ(paths.reload().rfind(paths.mappingFile() + " line 2: \"D:\"", 0), 0u);
  EXPECT_EQ(paths.drives().at('C'), "/srv/a");
  EXPECT_THROW(DosPaths::fromEnvironment({}), DriveMappingError);
  fake.writeFile("BELLWORT.DRV", "C: /srv/b\nD: /srv/d\n");
  // An earlier failed reload does not stick: once the file is mended, the same object takes it,
  // and the empty string reports success.
  EXPECT_EQ(paths.reload(), "");
  EXPECT_EQ(paths.drives().at('D'), "/srv/d");
}

// Each drive that a name could not be used on gets one line, whatever the number of names.
TEST(DriveMappingFile, AdviceNamesEachDriveThatFailedOnce) {
  FakePlatform fake;
  fake.writeFile("BELLWORT.DRV", "E: /no/such/e\n");
  DosPaths paths = DosPaths::fromEnvironment({});
  // A drive mapped by call has no line in the file, so its advice points to the environment
  // variable instead.
  paths.mapDrive('F', "/no/such/f");
  std::filesystem::create_directory(fake.root() / "g");
  paths.mapDrive('G', (fake.root() / "g").string());
  for (const char* name :
       {"D:\\USERNET.DAT", "d:\\PCB\\USERS", "E:\\X", "F:\\Y", "G:\\Z", "E:\\W"}) {
    // The result is not needed; resolving is what records the failure. Six names on four drives
    // give three lines, as D and E fail twice each and G works.
    paths.resolve(name);
  }
  const std::vector<std::string> expected{
      "drive D: is not mapped (set BELLWORT_DRIVE_D or add \"D: DIR\" to BELLWORT.DRV)",
      "drive E: is mapped to /no/such/e, which is not a directory (check line 1 of BELLWORT.DRV)",
      "drive F: is mapped to /no/such/f, which is not a directory (set BELLWORT_DRIVE_F)",
  };
  EXPECT_EQ(paths.mappingAdvice(), expected);
  // Mapped since: the advice no longer stands.
  paths.mapDrive('D', fake.root().string());
  // D now has a real directory, so its line is dropped and those for E and F remain.
  EXPECT_EQ(paths.mappingAdvice().size(), 2u);
}

// The CR of a DOS line end goes together with the blanks before it: " \t\r" at the end vanishes
// whole.
TEST(TrimLine, CutsSpacesAndTabsAtTheEndsAndTheCrAtTheEnd) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {" \t ", ""},
      {"C: /srv/pcb", "C: /srv/pcb"},
      {"\t C: /srv/pcb \t\r", "C: /srv/pcb"},
      {"C:  /srv/my board\r", "C:  /srv/my board"},  // blanks inside stay
      {"\rC:", "\rC:"},                              // a CR only at the end
  };
  for (const auto& [line, trimmed] : cases) EXPECT_EQ(TrimLine(line), trimmed) << line;
}

}  // namespace
}  // namespace bellwort
