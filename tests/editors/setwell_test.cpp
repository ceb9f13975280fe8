/*
 * Plays whole runs of SETWELL on a fake platform. A test first queues keys, clock steps and looks
 * at the screen; RunSetwell then uses them up in that order, and the exit status, the final screen
 * and the files are checked afterwards. The queue has to hold enough keys to end the run, through
 * the closing question or through an error screen. Most tests share the fixture's fake, while
 * tables of cases make a new one per case so that no file, key or bell carries over.
 */
#include "setwell/setwell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "editor_test_support.h"
#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"
#include "testkit/text_files.h"

namespace bellwort {
namespace {

using testing::Action;
using testing::Advance;
using testing::CharsAt;
using testing::CrLfLines;
using testing::FakePlatform;
using testing::ScreenDump;
using testing::TextAt;

// Lines 1 and 2 hold bytes a careless writer would change: blanks at the ends, a tab, code
// page 437 letters.
const std::vector<std::string> kStoredLines{
    "  reserved \t one  ",
    "\xB0\xB1 second \x82 ",
    "X:\\NET\\USERNET.DAT",
    "X:\\NET\\",
    "X:\\NET\\USERS",
    "X:\\NET\\CALLER",
    "X:\\GEN\\",
    "X:\\BW\\BELLWORT.CAL",
    "X:\\BW\\BELLWORT.LOG",
    "X:\\NET\\PWRD",
    "X:\\BW\\BELLWORT.DEF",
    "X:\\NODE1",
    "X:\\BW",
    "X:\\GEN\\PCBSTATS.DAT",
};

// The drives the stored and typed lines name are mapped, so a save does not ask for them.
void MapTheTestDrives(FakePlatform& fake) {
  // X: is the drive of the stored lines and D: that of some typed ones. Both lead to the fake's
  // root.
  for (char letter : {'X', 'D'}) fake.paths.mapDrive(letter, fake.root().string());
}

// The line counts from 1, as on the screen, and must be within 1 to 14. The shared stored lines
// are copied, not changed.
std::vector<std::string> StoredWith(int line, const std::string& value) {
  std::vector<std::string> lines = kStoredLines;
  lines[static_cast<std::size_t>(line - 1)] = value;
  return lines;
}

class SetwellTest : public ::testing::Test {
 protected:
  // The stored lines' drive is mapped, so a save does not ask for it.
  SetwellTest() { MapTheTestDrives(fake); }
  // To be called before run(). A test that leaves it out gets the creation of a new file instead.
  void store(const std::vector<std::string>& lines = kStoredLines) {
    fake.writeFile("BELLWORT.CFG", CrLfLines(lines));
  }
  std::string file() const { return fake.readFile("BELLWORT.CFG"); }
  // Ends the run through the closing screen with the given answer.
  void close(const std::string& answer) {
    // Goes into the queue after a test's own keys. What is queued later is met only after the
    // answer, such as the questions about drives.
    fake.keys.push(keys::Escape);
    fake.keys.type(answer + "\r");
  }
  // The look happens during run(), when the keys queued before it have been used up. It therefore
  // sees the screen as those keys left it.
  void check(std::function<void()> look) { fake.keys.push(Action(std::move(look))); }
  int run() { return RunSetwell(fake.platform()); }

  FakePlatform fake;
};

TEST_F(SetwellTest, CreatesANewFileWithDefaultsThenShowsIt) {
  // No file was stored, so the run starts with the creation notice. This first look falls into the
  // pause that follows it.
  check([&] {
    EXPECT_TRUE(TextAt(fake.video(), 3, 5,
                       " Creating A New BELLWORT.CFG File...  Please Wait One Moment... ", 15));
    EXPECT_EQ(fake.speaker.bells(), 1);
  });
  // Moves the clock past the pause, after which the first edit page appears.
  fake.keys.push(Advance{1.0});
  check([&] {
    EXPECT_TRUE(TextAt(fake.video(), 7, 44, "C:\\PCB\\MAIN\\USERNET.DAT", 11))
        << ScreenDump(fake.video());
  });
  // The answer is no, yet the file exists below: it is written when it is created, not at the
  // closing question.
  close("n");
  EXPECT_EQ(run(), 0);
  const auto& defaults = DefaultConfigurationLines();
  std::vector<std::string> made(defaults.begin(), defaults.end());
  made[12] = "C:\\";  // the directory it was made in, the root of drive C:
  EXPECT_EQ(file(), CrLfLines(made));
  const std::vector<std::string> paths(defaults.begin() + 2, defaults.end());
  EXPECT_EQ(paths, (std::vector<std::string>{
                       "C:\\PCB\\MAIN\\USERNET.DAT", "C:\\PCB\\MAIN\\", "C:\\PCB\\MAIN\\USERS",
                       "C:\\PCB\\MAIN\\CALLER", "C:\\PCB\\GEN\\", "C:\\BELLWORT.CAL",
                       "C:\\BELLWORT.LOG", "C:\\PCB\\MAIN\\PWRD", "C:\\BELLWORT.DEF", "C:\\NODE3",
                       "C:\\BELLWORT", "C:\\PCB\\GEN\\PCBSTATS.DAT"}));
  EXPECT_FALSE(defaults[0].empty());
  EXPECT_FALSE(defaults[1].empty());
}

// After a utility the monitor goes back to line 13; a new file names the directory it was made
// in, by its DOS name when a drive holds it (the innermost drive), else by its Linux path.
TEST(SetwellNewFile, LineThirteenIsTheDirectoryItWasMadeIn) {
  namespace fs = std::filesystem;
  // arrange runs before SETWELL starts and may move the current directory or change the drives;
  // expected is asked after the run, when the folders exist.
  struct Case {
    const char* name;
    std::function<void(FakePlatform&)> arrange;
    std::function<std::string(FakePlatform&)> expected;
  } cases[] = {
      {"the root of C:", [](FakePlatform&) {}, [](FakePlatform&) { return "C:\\"; }},
      {"a folder on C:",
       [](FakePlatform& f) {
         fs::create_directories(f.root() / "Bw");
         fs::current_path(f.root() / "Bw");
       },
       [](FakePlatform&) { return "C:\\Bw"; }},
      {"a folder of a drive mapped inside C:",
       [](FakePlatform& f) {
         fs::create_directories(f.root() / "node/BW/HOME");
         // The folder now has two DOS names, C:\node\BW\HOME and N:\BW\HOME. The one from the
         // drive mapped deeper must win.
         f.paths.mapDrive('N', (f.root() / "node").string());
         fs::current_path(f.root() / "node/BW/HOME");
       },
       [](FakePlatform&) { return "N:\\BW\\HOME"; }},
      {"no mapped drive", [](FakePlatform& f) { f.paths = DosPaths(); },
       [](FakePlatform& f) { return fs::canonical(f.root()).string(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    c.arrange(fake);
    // A new file is made in each case, so each has the creation pause to get through.
    fake.keys.push(Advance{1.0});
    fake.keys.push(keys::Escape);
    fake.keys.type("n\r");
    EXPECT_EQ(RunSetwell(fake.platform()), 0);
    // Read from the current directory and not through the fake, since some cases have moved away
    // from its root.
    std::ifstream in(fs::current_path() / "BELLWORT.CFG", std::ios::binary);
    std::string line;
    for (int i = 0; i < 13; ++i) std::getline(in, line);
    EXPECT_EQ(line, c.expected(fake) + "\r");
  }
}

// A saved line on a drive that nothing maps: setwell asks for its directory and keeps the
// answer in BELLWORT.DRV; a name that is no directory is asked again; ENTER alone skips it.
TEST_F(SetwellTest, ASavedPathOnAnUnmappedDriveIsOfferedAMapping) {
  // Replaces the fixture's drives: only X: is left, and D: and E: have to be asked for.
  fake.paths = DosPaths({{'X', fake.root().string()}});
  std::filesystem::create_directories(fake.root() / "board");
  const std::string board = (fake.root() / "board").string();
  std::vector<std::string> lines = StoredWith(3, "D:\\PCB\\USERNET.DAT");
  lines[9] = "d:\\PCB\\PWRD";
  lines[13] = "E:\\PCBSTATS.DAT";
  store(lines);
  // Queued ahead of the mapping answers because the drives are asked for only once the save has
  // been agreed to.
  close("y");
  check([&] {
    const VideoMemory& video = fake.video();
    EXPECT_TRUE(TextAt(video, 1, 25, "[ SETWELL v1.1 Drive Mapping ]", 78)) << ScreenDump(video);
    EXPECT_TRUE(TextAt(video, 3, 28, " Drive D: Is Not Mapped ", 15));
    EXPECT_TRUE(CharsAt(video, 5, 3, "BELLWORT.CFG names drive D: on lines 3 and 10, and no"));
    // The answer is typed on row 10, and the cursor must be waiting there.
    EXPECT_EQ(video.cursorRow(), 10);
    EXPECT_EQ(video.cursorColumn(), 3);
  });
  // No such directory exists, so the same question has to stay up with a message under it.
  fake.keys.type("/no/such/dir\r");
  check([&] {
    EXPECT_TRUE(TextAt(fake.video(), 12, 3,
                       "/no/such/dir is not a directory; type another, or ENTER alone", 15))
        << ScreenDump(fake.video());
  });
  fake.keys.type(board + "\r");
  // The accepted answer for D: leads straight on to the next unmapped drive.
  check([&] {
    EXPECT_TRUE(TextAt(fake.video(), 3, 28, " Drive E: Is Not Mapped ", 15));
    EXPECT_TRUE(CharsAt(fake.video(), 5, 3, "BELLWORT.CFG names drive E: on line 14, and no"));
  });
  // Leaves E: without a mapping; the run still ends with status 0.
  fake.keys.type("\r");
  EXPECT_EQ(run(), 0);
  // The program ends as its closing routine does: that screen, the cursor below it.
  const VideoMemory& video = fake.video();
  // The corner and 28 line characters fill columns 1 to 29, so the title follows at column 30.
  EXPECT_TRUE(TextAt(video, 1, 1, "\xC9" + std::string(28, '\xCD'), 14)) << ScreenDump(video);
  EXPECT_TRUE(TextAt(video, 1, 30, "[ Closing Routine ]", 78)) << ScreenDump(video);
  EXPECT_TRUE(TextAt(video, 3, 29, " Writing BELLWORT.CFG ", 15)) << ScreenDump(video);
  EXPECT_TRUE(TextAt(video, 5, 1, "\xC8" + std::string(78, '\xCD') + "\xBC", 14));
  EXPECT_TRUE(testing::BlankFrom(video, 6, 1)) << ScreenDump(video);
  // Nothing of the mapping questions may remain below the closing screen.
  for (int row = 7; row <= 25; ++row) EXPECT_TRUE(testing::BlankFrom(video, row, 1)) << row;
  EXPECT_EQ(video.cursorRow(), 7);
  EXPECT_EQ(video.cursorColumn(), 1);
  EXPECT_EQ(video.textAttribute(), 15);
  // The lines are saved as they were given, the small d: and the unmapped E: included.
  EXPECT_EQ(file(), CrLfLines(lines));
  const std::string mappings = fake.readFile("BELLWORT.DRV");
  // The line feeds on both sides make sure that the mapping has a line to itself.
  EXPECT_NE(mappings.find("\nD: " + board + "\n"), std::string::npos) << mappings;
  EXPECT_EQ(mappings.find("E:"), std::string::npos) << mappings;
  // The new mapping must also work in the paths already in use, not just stand in the file.
  EXPECT_EQ(fake.paths.resolve("D:\\PCB").native, board + "/PCB");
}

// The user's DOSBox configuration mounts the drive: setwell offers it, and "dosbox" takes all
// of its drives in one line of BELLWORT.DRV, so the next drive it mounts is not asked for.
TEST_F(SetwellTest, ADosBoxConfigurationMountingTheDriveIsOffered) {
  const char* home = std::getenv("HOME");
  // Copied at once, since the pointer from getenv may no longer be good after HOME is set to the
  // fake's root.
  const std::string savedHome = home != nullptr ? home : "";
  ::setenv("HOME", fake.root().c_str(), 1);
  fake.paths = DosPaths({{'X', fake.root().string()}});
  for (const char* directory : {"board", "nodes"}) {
    std::filesystem::create_directories(fake.root() / directory);
  }
  const std::string board = (fake.root() / "board").string();
  // One directory is quoted and the other is not, and both mounts stand in the autoexec section;
  // the drives of both must be found.
  fake.writeFile(".dosbox/dosbox-0.74-3.conf", "[sdl]\nfullscreen=false\n[autoexec]\nmount d \"" +
                                                   board + "\"\nmount e " +
                                                   (fake.root() / "nodes").string() + "\n");
  std::vector<std::string> lines = StoredWith(3, "D:\\PCB\\USERNET.DAT");
  // A second drive from the same configuration. It is there to show that one answer settles both.
  lines[13] = "E:\\PCBSTATS.DAT";
  store(lines);
  close("y");
  check([&] {
    EXPECT_TRUE(TextAt(fake.video(), 3, 28, " Drive D: Is Not Mapped ", 15));
    // Only the first 20 characters of the directory are compared, because a long one would not fit
    // on the row.
    EXPECT_TRUE(CharsAt(fake.video(), 13, 3,
                        "~/.dosbox/dosbox-0.74-3.conf mounts D: as " + board.substr(0, 20)))
        << ScreenDump(fake.video());
  });
  // Typed in mixed case, which must count as the word dosbox.
  fake.keys.type("DOSBox\r");
  const int status = run();  // a question for E: would run out of keys
  ::setenv("HOME", savedHome.c_str(), 1);
  EXPECT_EQ(status, 0);
  // BELLWORT.DRV refers to the configuration file instead of listing its drives.
  EXPECT_NE(fake.readFile("BELLWORT.DRV").find("\ndosbox ~/.dosbox/dosbox-0.74-3.conf\n"),
            std::string::npos)
      << fake.readFile("BELLWORT.DRV");
  EXPECT_EQ(fake.paths.resolve("D:\\PCB").native, board + "/PCB");
  // E: was never asked for, yet it resolves, because its mount came along with that of D:.
  EXPECT_EQ(fake.paths.resolve("E:\\X").native, (fake.root() / "nodes/X").string());
}

TEST_F(SetwellTest, NoMappingIsAskedForWhenNothingWasSaved) {
  fake.paths = DosPaths({{'X', fake.root().string()}});
  store(StoredWith(3, "D:\\USERNET.DAT"));
  close("n");
  EXPECT_EQ(run(), 0);  // a question would have run out of keys
  EXPECT_FALSE(fake.fileExists("BELLWORT.DRV"));
}

TEST_F(SetwellTest, AKeyEndsTheCreationPauseEarly) {
  // Pressed during the pause. It only ends the wait: the first edit page comes up as usual after
  // it.
  fake.keys.push(Key::Char('q'));
  check([&] { EXPECT_TRUE(CharsAt(fake.video(), 7, 44, "C:\\PCB\\MAIN\\USERNET.DAT")); });
  close("");
  const double start = fake.clock.secondsSinceMidnight();
  EXPECT_EQ(run(), 0);
  // Measured on the fake clock, which no queued step has moved; sitting out the whole pause would
  // take a second.
  EXPECT_LT(fake.clock.secondsSinceMidnight() - start, 0.5);
}

TEST_F(SetwellTest, TheCreationPauseEndsAfterOneSecondInSmallSteps) {
  for (int step = 0; step < 3; ++step) fake.keys.push(Advance{0.3333333});
  // Three steps make 0.9999999 seconds, leaving a ten-millionth to wait. This one brings the sum
  // to 1.0000001, so the pause is tried with almost nothing left of it.
  fake.keys.push(Advance{0.0000002});  // a sliver short of the second, then past it
  fake.keys.push(Advance{0.2});
  check([&] { EXPECT_TRUE(CharsAt(fake.video(), 7, 44, "C:\\PCB\\MAIN\\USERNET.DAT")); });
  close("");
  EXPECT_EQ(run(), 0);
}

TEST_F(SetwellTest, EditPagesShowLabelsAndValues) {
  store();
  // The labels are 39 characters long, which takes them from column 5 up to the value at column
  // 44.
  check([&] {
    const VideoMemory& video = fake.video();
    EXPECT_TRUE(TextAt(video, 1, 21, "[ Bellwort v1.1 Configuration Editor ]", 78));
    EXPECT_EQ(video.at(1, 1), (Cell{0xC9, 14}));
    EXPECT_EQ(video.at(23, 80), (Cell{0xBC, 14}));
    EXPECT_TRUE(TextAt(video, 23, 19, "[ ESC To Save Data Or SHIFT F1 For Help ]", 78));
    const char* labels[] = {
        "F3  Name & Location Of UserNet.dat   - ", "F4  Location Of PCBNDX Files         - ",
        "F5  Name & Location Of Users File    - ", "F6  Name & Location Of Callers File  - ",
        "F7  Location Of Node Chat Files      - ", "F8  Name & Location Of Callers DBASE - ",
        "F9  Name & Location Of LogFile       - ", "F10 Name & Location Of PWRD          - "};
    for (int line = 3; line <= 10; ++line) {
      EXPECT_TRUE(TextAt(video, 2 * line + 1, 5, labels[line - 3], 15));
      EXPECT_TRUE(TextAt(video, 2 * line + 1, 44, kStoredLines[line - 1], 11));
    }
  });
  fake.keys.push(keys::PageDown);
  check([&] {
    const VideoMemory& video = fake.video();
    EXPECT_TRUE(TextAt(video, 1, 21, "[ Bellwort v1.1 Configuration Editor ]", 78));
    // The second page has four fields, so its frame closes on row 11 instead of row 23.
    EXPECT_EQ(video.at(11, 1), (Cell{0xC8, 14}));
    EXPECT_TRUE(TextAt(video, 11, 19, "[ ESC To Save Data Or SHIFT F1 For Help ]", 78));
    // Row 12 must be blank, or the taller first page would show through under the shorter one.
    EXPECT_TRUE(testing::BlankFrom(video, 12, 1));
    const char* labels[] = {
        "F1 Name & Location Of A MenuDef File - ", "F2 Location Of A PCBOARD.DAT         - ",
        "F3 Path Of A Bellwort Directory      - ", "F4 Name & Location Of PCBSTATS.DAT   - "};
    for (int j = 1; j <= 4; ++j) {
      EXPECT_TRUE(TextAt(video, 2 * j + 1, 5, labels[j - 1], 15));
      EXPECT_TRUE(TextAt(video, 2 * j + 1, 44, kStoredLines[9 + j], 11));
    }
  });
  close("n");
  EXPECT_EQ(run(), 0);
}

// A value longer than its 35 columns shows its end there behind the cut mark, so the frame's
// right edge and the row below stay as drawn; the file keeps the whole value.
TEST_F(SetwellTest, ALongValueShowsItsEndWithinTheRowAndIsKeptWhole) {
  const std::string longPath = "X:\\A_VERY_LONG_DIRECTORY_NAME\\AND_ANOTHER\\USERNET.DAT";
  // The cut mark and the last 34 characters make up the 35 columns, 44 to 78.
  const std::string shown = "\xAE" + longPath.substr(longPath.size() - 34);
  // Looks at column 80 of the value's row and at the whole start of the next one, since text
  // running past column 80 would come out there.
  const auto frameWhole = [&](int row) {
    EXPECT_TRUE(TextAt(fake.video(), row, 80, "\xBA", 14)) << ScreenDump(fake.video());
    EXPECT_TRUE(TextAt(fake.video(), row + 1, 1, "\xBA", 14)) << ScreenDump(fake.video());
    EXPECT_TRUE(CharsAt(fake.video(), row + 1, 2, std::string(78, ' ')));
  };
  store(StoredWith(3, longPath));
  check([&] {
    EXPECT_TRUE(TextAt(fake.video(), 7, 44, shown, 11));
    frameWhole(7);
  });
  close("y");
  EXPECT_EQ(run(), 0);
  // Shortening is for the screen alone; saving must not write the cut mark or lose the front of
  // the path.
  EXPECT_EQ(file(), CrLfLines(StoredWith(3, longPath)));
}

// Typing past the row shows the typed line's end within it, with the cursor before the frame;
// the entry takes the whole line.
TEST_F(SetwellTest, TypingPastTheRowKeepsTheFrameWhole) {
  // 3 + 60 + 20 = 83 characters, well over the 35 that the row can show.
  const std::string typed = "X:\\" + std::string(60, 'D') + "\\TYPED_AT_LENGTH.DAT";
  store();
  fake.keys.push(keys::F(4));
  // Exactly the width of the field: the text still shows whole without a cut mark, and the cursor
  // stands on column 79, the last one before the frame.
  fake.keys.type(typed.substr(0, 35));
  check([&] {
    EXPECT_TRUE(TextAt(fake.video(), 9, 44, typed.substr(0, 35), 10));
    EXPECT_EQ(fake.video().cursorColumn(), 79);
  });
  // The other 48 characters go on scrolling the text, while the cursor must not move from column
  // 79.
  fake.keys.type(typed.substr(35));
  check([&] {
    EXPECT_TRUE(TextAt(fake.video(), 9, 44, "\xAE" + typed.substr(typed.size() - 34), 10))
        << ScreenDump(fake.video());
    EXPECT_TRUE(TextAt(fake.video(), 9, 80, "\xBA", 14));
    EXPECT_TRUE(TextAt(fake.video(), 10, 1, "\xBA", 14));
    EXPECT_EQ(fake.video().cursorRow(), 9);
    EXPECT_EQ(fake.video().cursorColumn(), 79);
  });
  fake.keys.type("\r");
  // Once taken, the value keeps the shortened form but changes from the typing colour 10 to the
  // value colour 11.
  check([&] {
    EXPECT_TRUE(TextAt(fake.video(), 9, 44, "\xAE" + typed.substr(typed.size() - 34), 11));
    EXPECT_TRUE(TextAt(fake.video(), 9, 80, "\xBA", 14));
  });
  close("y");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file(), CrLfLines(StoredWith(4, typed)));
}

TEST_F(SetwellTest, FieldEditBlanksTheAreaAndTypesInGreen) {
  store();
  fake.keys.push(keys::F(5));
  check([&] {
    // The old value is gone from all 35 columns before anything is typed, and the cursor waits at
    // the first of them.
    EXPECT_TRUE(TextAt(fake.video(), 11, 44, std::string(35, ' '), 0));
    EXPECT_EQ(fake.video().cursorRow(), 11);
    EXPECT_EQ(fake.video().cursorColumn(), 44);
  });
  fake.keys.type("AB");
  check([&] { EXPECT_TRUE(TextAt(fake.video(), 11, 44, "AB", 10)); });
  fake.keys.type("\r");
  check([&] { EXPECT_TRUE(TextAt(fake.video(), 11, 44, "AB", 11)); });
  close("n");
  EXPECT_EQ(run(), 0);
}

TEST_F(SetwellTest, EditsAreSavedAndEverythingElseWrittenBackByteForByte) {
  // Each case makes one edit. The typed text includes its ENTER, and a refused entry is followed
  // by a second one, as in the last case; stored is what the line must hold in the file
  // afterwards.
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string typed;
    int line;
    std::string stored;
  } cases[] = {
      {"outer blanks dropped", {keys::F(5)}, "  C:\\NEW\\USERS  \r", 5, "C:\\NEW\\USERS"},
      {"F10 edits line 10", {keys::F(10)}, "D:\\PWRD\r", 10, "D:\\PWRD"},
      {"page 2 F1 edits line 11", {keys::PageDown, keys::F(1)}, "D:\\M.DEF\r", 11, "D:\\M.DEF"},
      {"page 2 F4 edits line 14", {keys::PageDown, keys::F(4)}, "D:\\S.DAT\r", 14, "D:\\S.DAT"},
      {"quoted comma kept whole", {keys::F(6)}, "\"C:\\A, B\"\r", 6, "C:\\A, B"},
      {"comma refused, then quoted", {keys::F(6)}, "C:\\A,B\r\"C:\\A,B\"\r", 6, "C:\\A,B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform local;
    // The fixture's constructor mapped drives for its own fake only, so a local one has to be set
    // up again.
    MapTheTestDrives(local);
    local.writeFile("BELLWORT.CFG", CrLfLines(kStoredLines));
    for (const Key& key : c.keys) local.keys.push(key);
    local.keys.type(c.typed);
    local.keys.push(keys::Escape);
    local.keys.type("y\r");
    EXPECT_EQ(RunSetwell(local.platform()), 0);
    EXPECT_EQ(local.readFile("BELLWORT.CFG"), CrLfLines(StoredWith(c.line, c.stored)));
  }
}

TEST_F(SetwellTest, RedoFromStartOnAnUnquotedComma) {
  store();
  fake.keys.push(keys::F(4));
  // A comma outside quotes would split the entry in two, so the line is refused and has to be
  // typed again.
  fake.keys.type("C:\\A,B\r");
  check([&] {
    // The field is on row 9; the message takes the row under it, and typing goes on at the start
    // of row 11, outside the field.
    EXPECT_TRUE(TextAt(fake.video(), 10, 1, "Redo from start", 10));
    EXPECT_EQ(fake.video().cursorRow(), 11);
    EXPECT_EQ(fake.video().cursorColumn(), 1);
  });
  fake.keys.type("C:\\AB\\\r");
  // Though it was typed on row 11, the accepted value is shown in its field on row 9.
  check([&] { EXPECT_TRUE(TextAt(fake.video(), 9, 44, "C:\\AB\\", 11)); });
  close("y");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file(), CrLfLines(StoredWith(4, "C:\\AB\\")));
}

TEST_F(SetwellTest, EnterAloneGivesBackTheValueAsLoaded) {
  struct Case {
    const char* name;
    // A lone ENTER means there is no edit before the one that is tested.
    std::string typed;  // each line one field edit of line 5
  } cases[] = {
      {"Enter at once keeps the value", "\r"},
      {"a typed value, then Enter alone restores the file's", "C:\\OTHER\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform local;
    MapTheTestDrives(local);
    local.writeFile("BELLWORT.CFG", CrLfLines(kStoredLines));
    if (c.typed != "\r") {
      local.keys.push(keys::F(5));
      local.keys.type(c.typed);
    }
    local.keys.push(keys::F(5));
    local.keys.type("\r");
    local.keys.push(
        Action([&] { EXPECT_TRUE(TextAt(local.video(), 11, 44, "X:\\NET\\USERS", 11)); }));
    local.keys.push(keys::Escape);
    local.keys.type("y\r");
    EXPECT_EQ(RunSetwell(local.platform()), 0);
    EXPECT_EQ(local.readFile("BELLWORT.CFG"), CrLfLines(kStoredLines));
  }
}

TEST_F(SetwellTest, ClosingQuestionAndItsAnswers) {
  // Only the first letter after leading blanks counts, in either case: "  yes" saves. Any other
  // answer, ENTER alone included, leaves the file as it was.
  struct Case {
    std::string answer;
    bool saves;
  } cases[] = {{"y", true}, {"Y", true},  {"  yes", true}, {"n", false},
               {"", false}, {"N", false}, {"x", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("answer [" + c.answer + "]");
    FakePlatform local;
    MapTheTestDrives(local);
    local.writeFile("BELLWORT.CFG", CrLfLines(kStoredLines));
    // Without a change the file would look the same whether it was saved or not.
    local.keys.push(keys::F(3));
    local.keys.type("C:\\NEW.DAT\r");
    local.keys.push(keys::Escape);
    local.keys.push(Action([&] {
      const VideoMemory& video = local.video();
      EXPECT_TRUE(TextAt(video, 1, 30, "[ Closing Routine ]", 78));
      EXPECT_TRUE(TextAt(video, 3, 16, " Do you want to save this config file ( Y / N )", 15));
      EXPECT_EQ(video.at(5, 80), (Cell{0xBC, 14}));
      EXPECT_EQ(video.cursorRow(), 3);
      // The question starts at column 16 and is 47 characters long, ending at column 62. One blank
      // follows, so the answer begins at column 64.
      EXPECT_EQ(video.cursorColumn(), 64);
    }));
    local.keys.type(c.answer + "\r");
    EXPECT_EQ(RunSetwell(local.platform()), 0);
    const VideoMemory& video = local.video();
    EXPECT_EQ(local.readFile("BELLWORT.CFG"),
              CrLfLines(c.saves ? StoredWith(3, "C:\\NEW.DAT") : kStoredLines));
    // The notice must appear exactly when the file is written.
    EXPECT_EQ(c.saves, static_cast<bool>(CharsAt(video, 3, 29, " Writing BELLWORT.CFG ")));
    // The cursor and the colour at the end are the same for both answers.
    EXPECT_EQ(video.cursorRow(), 7);
    EXPECT_EQ(video.cursorColumn(), 1);
    EXPECT_EQ(video.textAttribute(), 15);
  }
}

TEST_F(SetwellTest, PageKeysHelpAndLineDefinitions) {
  store();
  // An edit made first, so that the later looks can tell whether moving between pages and screens
  // loses it.
  fake.keys.push(keys::F(3));
  fake.keys.type("C:\\TYPED\r");
  fake.keys.push(keys::PageUp);  // refused on page 1
  check([&] {
    // The bell count adds up over the run: one here for the refused PageUp, two after the refused
    // PageDown.
    EXPECT_EQ(fake.speaker.bells(), 1);
    EXPECT_TRUE(TextAt(fake.video(), 7, 44, "C:\\TYPED", 11));
  });
  // The first of the two turns to page 2; the second has nowhere to go and must only ring.
  fake.keys.push(keys::PageDown);
  fake.keys.push(keys::PageDown);  // refused on page 2
  check([&] {
    EXPECT_EQ(fake.speaker.bells(), 2);
    EXPECT_TRUE(CharsAt(fake.video(), 3, 5, "F1 Name & Location Of A MenuDef File - "));
  });
  // Asked for from page 2 on purpose, because this screen returns to the page it came from, unlike
  // the help screen below.
  fake.keys.push(keys::ShiftF(2));
  check([&] {
    const VideoMemory& video = fake.video();
    EXPECT_TRUE(TextAt(video, 1, 20, "[ SETWELL v1.1 Line Definition Screen ]", 78));
    EXPECT_TRUE(TextAt(video, 5, 5, "Line  3: Name & Location Of Your USERNET.DAT File", 15));
    EXPECT_TRUE(
        TextAt(video, 10, 5, "Line  8: Name & Location Of The Bellwort Caller Database", 15));
    EXPECT_TRUE(TextAt(video, 16, 5, "Line 14: Name & Location Of PCBSTATS.DAT", 15));
    EXPECT_TRUE(TextAt(video, 18, 25, "[ Press Any Key To Continue ]", 78));
    EXPECT_EQ(video.at(18, 1), (Cell{0xC8, 14}));
  });
  fake.keys.push(Key::Char(' '));
  check([&] {  // back on page 2, where it was called
    EXPECT_TRUE(CharsAt(fake.video(), 9, 5, "F4 Name & Location Of PCBSTATS.DAT   - "));
  });
  fake.keys.push(keys::ShiftF(1));
  check([&] {
    const VideoMemory& video = fake.video();
    EXPECT_TRUE(TextAt(video, 1, 26, "[ SETWELL v1.1 Help Screen ]", 78));
    EXPECT_TRUE(TextAt(video, 3, 13, "F1 - F10  -  Edit The Field You Chose", 15));
    EXPECT_TRUE(TextAt(video, 5, 13, "PageDown  -  Edits The First 10 Lines Of The Config", 15));
    EXPECT_TRUE(TextAt(video, 7, 13, "PageUp    -  Edits The Next Lines Of The Config", 15));
    EXPECT_TRUE(TextAt(video, 9, 13, "ESC       -  Saves The Data Loaded", 15));
    EXPECT_TRUE(TextAt(video, 11, 13, "SHIFT F1  -  Displays This Help Screen", 15));
    EXPECT_TRUE(
        TextAt(video, 13, 13, "SHIFT F2   - Displays A Help Screen For The Config Lines", 15));
    EXPECT_TRUE(TextAt(video, 15, 25, "[ Press Any Key To Continue ]", 78));
  });
  fake.keys.push(keys::F(9));
  check([&] {  // help always returns to page 1, edits kept
    EXPECT_TRUE(CharsAt(fake.video(), 7, 5, "F3  Name & Location Of UserNet.dat   - "));
    EXPECT_TRUE(TextAt(fake.video(), 7, 44, "C:\\TYPED", 11));
  });
  close("y");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file(), CrLfLines(StoredWith(3, "C:\\TYPED")));
}

TEST_F(SetwellTest, AFileItCannotUseIsLeftAlone) {
  // Each case puts something unusable where the file belongs, and names the summary line that the
  // error screen must show for it.
  struct Case {
    const char* name;
    std::function<void(FakePlatform&)> prepare;
    const char* summary;
  } cases[] = {
      {"thirteen lines",
       [](FakePlatform& f) {
         // One line short of the fourteen that are needed.
         std::vector<std::string> lines(kStoredLines.begin(), kStoredLines.end() - 1);
         f.writeFile("BELLWORT.CFG", CrLfLines(lines));
       },
       " BELLWORT.CFG Is Incomplete "},
      {"a directory in its place",
       [](FakePlatform& f) { std::filesystem::create_directory(f.root() / "BELLWORT.CFG"); },
       " BELLWORT.CFG Cannot Be Read "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform local;
    MapTheTestDrives(local);
    c.prepare(local);
    // The second case has a directory in this place, which has no bytes to read before or after
    // the run.
    const bool isFile = std::filesystem::is_regular_file(local.root() / "BELLWORT.CFG");
    const std::string before = isFile ? local.readFile("BELLWORT.CFG") : "";
    // Queued before the run because the error screen waits for a key before the program ends.
    testing::PressAKeyForTheFailure(local);
    EXPECT_EQ(RunSetwell(local.platform()), 1);
    testing::ExpectTheFailureWaitedForAKey(local);
    // For the second summary, 29 characters long, this is 51 / 2, rounded down to column 25.
    const int column = (80 - static_cast<int>(std::string(c.summary).size())) / 2;
    EXPECT_TRUE(CharsAt(local.video(), 3, column, c.summary)) << ScreenDump(local.video());
    EXPECT_TRUE(CharsAt(local.video(), 1, 29, "[ SETWELL v1.1 Error ]"));
    if (isFile) {
      // The short file must not be filled up or replaced by the defaults.
      EXPECT_EQ(local.readFile("BELLWORT.CFG"), before);
    }
    // The failure rings once, and nothing else in the run may ring.
    EXPECT_EQ(local.speaker.bells(), 1);
  }
}

}  // namespace
}  // namespace bellwort
