/*
 * Checks how the mount commands in a DOSBox configuration become drive mappings, first in the
 * parser alone and then through BELLWORT.DRV, whose dosbox line names the configuration. The
 * parser cases work on text in memory. The fixture's tests write their files below FakePlatform's
 * root, where DosPaths picks up BELLWORT.DRV without being given its path. The last two cover
 * writing the dosbox line and finding the user's configurations below HOME.
 */
#include "platform/files/dosbox_mounts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/dos_paths.h"
#include "platform/files/drive_mapping_file.h"
#include "testkit/fake_platform.h"

namespace bellwort {
namespace {

using testing::FakePlatform;

// Flattens the parsed mounts to "LETTER=DIRECTORY@LINE;" in the order returned, so one string
// comparison covers letters, directories, line numbers and order. The path passed in only gives
// relative directories their base: "nodes" becomes /etc/dosbox/nodes.
std::string Mounts(const std::string& text) {
  std::string out;
  for (const DosBoxMount& mount : ParseDosBoxMounts(text, "/etc/dosbox/board.conf")) {
    out += std::string(1, mount.letter) + "=" + mount.directory + "@" +
           std::to_string(mount.lineNumber) + ";";
  }
  return out;
}

// HOME is fixed first because the "~/dos" case expands against it.
TEST(DosBoxMounts, EveryDirectoryMountOfTheAutoexecAsDosBoxReadsIt) {
  ::setenv("HOME", "/home/sysop", 1);
  const struct {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"plain", "[autoexec]\nmount c /srv/pcb\n", "C=/srv/pcb@2;"},
      {"quotes, CR LF, other sections",
       "[sdl]\r\nfullscreen=false\r\n[AutoExec]\r\n"
       "MOUNT D \"/srv/my board\"\r\n[cpu]\r\nmount e /x\r\n",
       "D=/srv/my board@4;"},
      {"options before and after",
       "[autoexec]\n@mount -t dir c /srv/a\nmount e: /srv/e -label E\n"
       "mount -freesize 100 f /srv/f\nmount g /srv/g -t floppy\n",
       "C=/srv/a@2;E=/srv/e@3;F=/srv/f@4;G=/srv/g@5;"},
      {"home and relative", "[autoexec]\nmount c ~/dos\nmount d nodes\n",
       "C=/home/sysop/dos@2;D=/etc/dosbox/nodes@3;"},
      {"images, CD-ROMs, overlays and Z: left out",
       "[autoexec]\nimgmount d /x.iso -t iso\nmount e /media/cd -t cdrom\nmount f /o -t overlay\n"
       "mount z /z\nmount h /h -t iso\n",
       ""},
      {"-u takes a drive back, a mount of a mounted drive fails",
       "[autoexec]\nmount c /first\nmount c /second\nmount d /d\nmount -u d\nmount e /e\n"
       "mount e -u\nmount e /e2\n",
       "C=/first@2;E=/e2@8;"},
      {"listing, other commands and a mount before the autoexec",
       "mount c /before\n[autoexec]\nmount\nmount c\nc:\ncd pcb\nrem mount d /d\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Mounts(c.text), c.expected) << c.what;
}

class DosBoxMappingTest : public ::testing::Test {
 protected:
  // A configuration's mount of a missing directory is refused, so the directories must exist
  // before a test loads its mappings.
  DosBoxMappingTest() {
    for (const char* directory : {"pcb", "nodes", "own"}) {
      std::filesystem::create_directories(fake.root() / directory);
    }
  }
  std::string at(const char* relative) const { return (fake.root() / relative).string(); }
  FakePlatform fake;
};

TEST_F(DosBoxMappingTest, TheDriveLineWinsOverDosBoxAndTheEnvironmentOverBoth) {
  // Each drive has a different set of sources: C only the configuration, D also a line of its own,
  // E also the environment. All three directories differ from what the losing source would give.
  fake.writeFile("dosbox/board.conf", "[autoexec]\nmount c " + at("pcb") + "\nmount d \"" +
                                          at("nodes") + "\"\nmount e ../own\n");
  fake.writeFile("BELLWORT.DRV", "dosbox dosbox/board.conf\nD: " + at("own") + "\n");
  const DosPaths paths = DosPaths::fromEnvironment({{'E', at("pcb")}});
  EXPECT_EQ(paths.drives().at('C'), at("pcb"));
  EXPECT_EQ(paths.drives().at('D'), at("own"));
  EXPECT_EQ(paths.drives().at('E'), at("pcb"));
  // A drive taken from DOSBox has two lines behind it, and the origin names both: the mount itself
  // and the dosbox line that led there.
  EXPECT_EQ(paths.origin('C'),
            "line 2 of " + at("dosbox/board.conf") + " (named on line 1 of BELLWORT.DRV)");
  EXPECT_EQ(paths.origin('D'), "line 2 of BELLWORT.DRV");
  EXPECT_EQ(paths.origin('E'), "BELLWORT_DRIVE_E");
}

TEST_F(DosBoxMappingTest, TheConfigurationIsReadAgainWithTheFile) {
  fake.writeFile("board.conf", "[autoexec]\nmount c " + at("pcb") + "\n");
  fake.writeFile("BELLWORT.DRV", "DOSBox \"" + at("board.conf") + "\"\n");
  DosPaths paths = DosPaths::fromEnvironment({});
  EXPECT_EQ(paths.drives().at('C'), at("pcb"));
  // Only the configuration changes here, not BELLWORT.DRV, so a reload that looked at the mapping
  // file alone would miss it. The last mount has no line end and still counts.
  fake.writeFile("board.conf", "[autoexec]\nmount c " + at("own") + "\nmount d " + at("nodes"));
  EXPECT_EQ(paths.reload(), "");
  EXPECT_EQ(paths.drives().at('C'), at("own"));
  EXPECT_EQ(paths.drives().at('D'), at("nodes"));
}

TEST_F(DosBoxMappingTest, AConfigurationThatCannotBeUsedIsNamedWithItsLine) {
  const struct {
    const char* what;
    std::string configuration;  // "" for none at all
    std::string drv;
    std::string message;
  } cases[] = {
      {"no such configuration", "", "# mine\ndosbox none.conf\n",
       "BELLWORT.DRV line 2: the DOSBox configuration " + at("none.conf") +
           ": cannot read: No such file or directory"},
      {"a mount of a missing directory", "[autoexec]\n\nmount c /no/such/pcb\n",
       "dosbox board.conf\n",
       at("board.conf") +
           " line 3: DOSBox mounts C: as /no/such/pcb, which is not a directory "
           "(line 1 of " +
           at("BELLWORT.DRV") +
           " takes this configuration's mounts; a \"C: DIR\" line there maps the drive instead)"},
      {"two configurations", "[autoexec]\n", "dosbox board.conf\ndosbox board.conf\n",
       "BELLWORT.DRV line 2: a DOSBox configuration is named already on line 1"},
  };
  for (const auto& c : cases) {
    // Takes away the previous case's configuration, so that each case sees just what it sets up.
    std::filesystem::remove(fake.root() / "board.conf");
    if (!c.configuration.empty()) fake.writeFile("board.conf", c.configuration);
    fake.writeFile("BELLWORT.DRV", c.drv);
    try {
      DosPaths::fromEnvironment({});
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const DriveMappingError& error) {
      // Looks for the message anywhere in the text, because the expected part may start at the
      // bare file name while the error gives a longer path.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << c.what << ": " << error.what();
    }
  }
  // A missing directory that the drive's own line replaces stops nothing.
  fake.writeFile("board.conf", "[autoexec]\nmount c /no/such/pcb\n");
  fake.writeFile("BELLWORT.DRV", "dosbox board.conf\nC: " + at("pcb") + "\n");
  EXPECT_EQ(DosPaths::fromEnvironment({}).drives().at('C'), at("pcb"));
}

TEST_F(DosBoxMappingTest, TheDosBoxLineIsWrittenOnceAndKeptByADriveWrite) {
  const std::string drv = at("BELLWORT.DRV");
  // The file has no final line end, so the writer must finish that line before adding its own. The
  // second identical write adds nothing, and "~" is stored as given, not expanded.
  fake.writeFile("BELLWORT.DRV", "C: /srv/pcb");
  WriteDosBoxMappingLine(drv, "~/.dosbox/dosbox-0.74-3.conf");
  WriteDosBoxMappingLine(drv, "~/.dosbox/dosbox-0.74-3.conf");
  WriteDriveMapping(drv, 'D', "/srv/d");
  EXPECT_EQ(fake.readFile("BELLWORT.DRV"),
            "C: /srv/pcb\ndosbox ~/.dosbox/dosbox-0.74-3.conf\nD: /srv/d\n");
}

TEST_F(DosBoxMappingTest, TheUsersOwnConfigurationsAreFoundInNameOrder) {
  const char* home = std::getenv("HOME");
  // Copied into a string because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved = home != nullptr ? home : "";
  ::setenv("HOME", fake.root().c_str(), 1);
  fake.writeFile(".dosbox/dosbox-0.74-3.conf", "");
  fake.writeFile(".dosbox/dosbox-0.74.conf", "");
  fake.writeFile(".dosbox/other.conf", "");
  // Plain character order puts "-3.conf" before ".conf", since '-' sorts before '.'. The file
  // other.conf is left out.
  const std::vector<std::string> expected{at(".dosbox/dosbox-0.74-3.conf"),
                                          at(".dosbox/dosbox-0.74.conf")};
  EXPECT_EQ(UserDosBoxConfigurations(), expected);
  ::setenv("HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace bellwort
