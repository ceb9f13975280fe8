/*
 * Plays whole sessions of the FINDLST editor on a fake platform and compares the screen and the
 * stored list with what is expected. A test queues its keys, clock steps and screen checks first
 * and then starts the editor, which works through them in order; a check therefore sees the screen
 * as the keys before it left it. Name k stands on row 2k + 1 from column 21. Single sessions use
 * the fixture's platform, while tests with a table of cases make a new one for each case, so that
 * no file or key passes from one to the next.
 */
#include "findlst/findlst.h"

#include <gtest/gtest.h>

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

// A configuration whose line 8 names the list; the other lines do not matter here.
std::string ConfigNaming(const std::string& listPath, int lines = 14) {
  std::vector<std::string> config;
  for (int line = 1; line <= lines; ++line) {
    config.push_back(line == 8 ? listPath : "line " + std::to_string(line));
  }
  return CrLfLines(config);
}

// Ten slots, a lone dot being an empty one. The outer blanks of the third name and the byte above
// ASCII in the seventh show whether loaded names come back unchanged.
const std::vector<std::string> kNames{
    "JOHN SMITH", ".", "  Mary Jones ", ".", "SYSOP", ".", "\xC9ric D.", ".", ".", "last one"};

std::vector<std::string> NamesWith(int k, const std::string& name) {
  std::vector<std::string> names = kNames;
  // k counts from 1 as on the screen: k = 2 replaces names[1].
  names[static_cast<std::size_t>(k - 1)] = name;
  return names;
}

// SetUp writes only the configuration. A test that needs the list calls store(), so that the list
// can also be missing.
class FindlstTest : public ::testing::Test {
 protected:
  void SetUp() override { fake.writeFile("BELLWORT.CFG", ConfigNaming("C:\\BW\\CALLERS.CAL")); }
  void store(const std::vector<std::string>& names = kNames) {
    fake.writeFile("BW/CALLERS.CAL", CrLfLines(names));
  }
  std::string file() const { return fake.readFile("BW/CALLERS.CAL"); }
  // look runs during run(), not here, so whatever it captures by reference must still exist then.
  void check(std::function<void()> look) { fake.keys.push(Action(std::move(look))); }
  // Escape brings up the closing question, and the answer and Enter end the session; call it last
  // before run().
  void close(const std::string& answer) {
    fake.keys.push(keys::Escape);
    fake.keys.type(answer + "\r");
  }
  int run() { return RunFindlst(fake.platform()); }

  FakePlatform fake;
};

TEST_F(FindlstTest, AMissingListIsCreatedWithTenEmptySlots) {
  // Only the folder is made: the editor creates a missing list, but in a folder that exists.
  std::filesystem::create_directory(fake.root() / "BW");
  check([&] {
    EXPECT_TRUE(TextAt(fake.video(), 1, 1, " Creating A New C:\\BW\\CALLERS.CAL File ", 15));
    EXPECT_EQ(fake.video().cursorRow(), 2);
  });
  // The notice of the new file is checked before this second passes and the edit page after it.
  fake.keys.push(Advance{1.0});
  check([&] {
    for (int k = 1; k <= 10; ++k) {
      EXPECT_TRUE(TextAt(fake.video(), 2 * k + 1, 21, ".", 11));
      // The dot and 34 blanks make up the 35 columns of a name.
      EXPECT_TRUE(CharsAt(fake.video(), 2 * k + 1, 22, std::string(34, ' ')));
    }
  });
  close("y");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file(), ".\r\n.\r\n.\r\n.\r\n.\r\n.\r\n.\r\n.\r\n.\r\n.\r\n");
}

TEST_F(FindlstTest, TheEditPage) {
  store();
  check([&] {
    const VideoMemory& video = fake.video();
    EXPECT_TRUE(TextAt(video, 1, 17, "[ FINDLST v1.0 Bellwort Caller Search Editor ]", 78));
    EXPECT_TRUE(TextAt(video, 23, 19, "[ ESC To Save Data Or SHIFT F1 For Help ]", 78));
    EXPECT_EQ(video.at(1, 80), (Cell{0xBB, 14}));
    // Each label is 16 characters wide, F10's too, so from column 5 it ends at column 20 and the
    // name begins at 21.
    const char* labels[] = {"F1  Name # 1  - ", "F2  Name # 2  - ", "F3  Name # 3  - ",
                            "F4  Name # 4  - ", "F5  Name # 5  - ", "F6  Name # 6  - ",
                            "F7  Name # 7  - ", "F8  Name # 8  - ", "F9  Name # 9  - ",
                            "F10 Name # 10 - "};
    for (int k = 1; k <= 10; ++k) {
      EXPECT_TRUE(TextAt(video, 2 * k + 1, 5, labels[k - 1], 15));
      EXPECT_TRUE(TextAt(video, 2 * k + 1, 21, kNames[static_cast<std::size_t>(k - 1)], 11));
    }
  });
  fake.keys.push(keys::ShiftF(1));
  check([&] {
    const VideoMemory& video = fake.video();
    EXPECT_TRUE(TextAt(video, 1, 26, "[ FINDLST v1.0 Help Screen ]", 78));
    EXPECT_TRUE(TextAt(video, 3, 21, "F1 - F10  -  Edit The Field You Chose", 15));
    EXPECT_TRUE(TextAt(video, 5, 21, "ESC       -  Saves The Data Loaded", 15));
    EXPECT_TRUE(TextAt(video, 7, 21, "SHIFT F1  -  Displays This Help Screen", 15));
    EXPECT_TRUE(TextAt(video, 9, 25, "[ Press Any Key To Continue ]", 78));
    EXPECT_EQ(video.at(9, 1), (Cell{0xC8, 14}));
  });
  // On the help screen Escape counts as any other key: it leads back to the page and not to the
  // closing question.
  fake.keys.push(keys::Escape);  // any key leaves the help screen
  check([&] { EXPECT_TRUE(CharsAt(fake.video(), 3, 5, "F1  Name # 1  - ")); });
  close("n");
  EXPECT_EQ(run(), 0);
}

// Each case edits one slot, looks at the field before and after typing, saves, and compares the
// whole file, so a change to a neighbouring slot would show as well.
TEST_F(FindlstTest, EditsAndSaves) {
  struct Case {
    const char* name;
    int k;
    std::string typed;
    std::string stored;
  } cases[] = {
      {"letters kept as typed, outer blanks dropped", 2, "  Ann van Dyke  \r", "Ann van Dyke"},
      {"F10", 10, "Z\r", "Z"},
      {"quoted comma kept whole", 4, "\"Smith, John\"\r", "Smith, John"},
      {"comma refused, then a plain name", 4, "Smith, John\rJohn\r", "John"},
      {"the empty-slot mark typed back", 1, ".\r", "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform local;
    local.writeFile("BELLWORT.CFG", ConfigNaming("C:\\BW\\CALLERS.CAL"));
    local.writeFile("BW/CALLERS.CAL", CrLfLines(kNames));
    local.keys.push(keys::F(c.k));
    // After the function key the old name must be gone: 35 blanks in attribute 0 where it stood.
    // Slot 4, for example, is on row 9.
    local.keys.push(Action(
        [&] { EXPECT_TRUE(TextAt(local.video(), 2 * c.k + 1, 21, std::string(35, ' '), 0)); }));
    local.keys.type(c.typed);
    local.keys.push(
        Action([&] { EXPECT_TRUE(TextAt(local.video(), 2 * c.k + 1, 21, c.stored, 11)); }));
    local.keys.push(keys::Escape);
    local.keys.type("y\r");
    EXPECT_EQ(RunFindlst(local.platform()), 0);
    // Besides slot k every name must be as before, with the outer blanks of the third; only typed
    // names lose theirs.
    EXPECT_EQ(local.readFile("BW/CALLERS.CAL"), CrLfLines(NamesWith(c.k, c.stored)));
  }
}

// Name 3 is on row 7, so the refusal shows on row 8. Enter alone at the second try gives the
// loaded name back, and saving leaves the file as it was.
TEST_F(FindlstTest, RedoFromStartShowsOnTheNextLine) {
  store();
  fake.keys.push(keys::F(3));
  fake.keys.type("a,b\r");
  check([&] { EXPECT_TRUE(TextAt(fake.video(), 8, 1, "Redo from start", 10)); });
  fake.keys.type("\r");
  close("y");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file(), CrLfLines(kNames));
}

// A key with no task of its own drops edits that are not saved: slot 2, an empty one, gets a name,
// and after the key it shows its dot again.
TEST_F(FindlstTest, AnyOtherKeyRebuildsFromTheFile) {
  struct Case {
    const char* name;
    Key key;
  } cases[] = {{"a letter", Key::Char('q')}, {"PageUp", keys::PageUp}, {"ALT F2", keys::AltF(2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform local;
    local.writeFile("BELLWORT.CFG", ConfigNaming("C:\\BW\\CALLERS.CAL"));
    local.writeFile("BW/CALLERS.CAL", CrLfLines(kNames));
    local.keys.push(keys::F(2));
    local.keys.type("Someone New\r");
    local.keys.push(c.key);
    local.keys.push(Action([&] {
      EXPECT_TRUE(TextAt(local.video(), 5, 21, ".", 11));
      // The blanks after the dot show that nothing of the longer typed name is left in the field.
      EXPECT_TRUE(CharsAt(local.video(), 5, 22, std::string(34, ' ')));
    }));
    local.keys.push(keys::Escape);
    local.keys.type("y\r");
    EXPECT_EQ(RunFindlst(local.platform()), 0);
    // Saving after the rebuild writes the names as loaded, so the dropped edit is gone from memory
    // too, not just from the screen.
    EXPECT_EQ(local.readFile("BW/CALLERS.CAL"), CrLfLines(kNames));
  }
}

// Slot 5 is changed first and then left with Enter alone: SYSOP comes back, the name from the
// file, and not the one typed a moment before.
TEST_F(FindlstTest, EnterAloneGivesBackTheNameAsLoaded) {
  store();
  fake.keys.push(keys::F(4));
  fake.keys.type("\r");
  fake.keys.push(keys::F(5));
  fake.keys.type("NOT SYSOP\r");
  fake.keys.push(keys::F(5));
  fake.keys.type("\r");
  check([&] { EXPECT_TRUE(TextAt(fake.video(), 11, 21, "SYSOP", 11)); });
  close("y");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file(), CrLfLines(kNames));  // names read byte for byte stay so
}

// Only a single y, small or capital, saves. An empty answer and a longer one count as no, and the
// edit is lost.
TEST_F(FindlstTest, ClosingQuestionAndItsAnswers) {
  struct Case {
    std::string answer;
    bool saves;
  } cases[] = {{"y", true}, {"Y", true}, {"n", false}, {"", false}, {"no", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("answer [" + c.answer + "]");
    FakePlatform local;
    local.writeFile("BELLWORT.CFG", ConfigNaming("C:\\BW\\CALLERS.CAL"));
    local.writeFile("BW/CALLERS.CAL", CrLfLines(kNames));
    local.keys.push(keys::F(2));
    local.keys.type("NEW NAME\r");
    local.keys.push(keys::Escape);
    local.keys.push(Action([&] {
      const VideoMemory& video = local.video();
      EXPECT_TRUE(TextAt(video, 1, 30, "[ Closing Routine ]", 78));
      EXPECT_TRUE(
          TextAt(video, 3, 12, " Do you want to save this Caller Database file ( Y / N )", 15));
      // The question has 56 characters from column 12 and ends at column 67; the cursor stands one
      // blank further on.
      EXPECT_EQ(video.cursorColumn(), 69);
    }));
    local.keys.type(c.answer + "\r");
    EXPECT_EQ(RunFindlst(local.platform()), 0);
    EXPECT_EQ(local.readFile("BW/CALLERS.CAL"),
              CrLfLines(c.saves ? NamesWith(2, "NEW NAME") : kNames));
    // The notice of writing must appear exactly when the file is saved, so a refusal that still
    // claimed to write would fail here.
    EXPECT_EQ(c.saves,
              static_cast<bool>(TextAt(local.video(), 3, 27, " Writing C:\\BW\\CALLERS.CAL", 15)))
        << ScreenDump(local.video(), 5);
    // Saved or not, the editor leaves the cursor on row 7 and attribute 15 set.
    EXPECT_EQ(local.video().cursorRow(), 7);
    EXPECT_EQ(local.video().textAttribute(), 15);
  }
}

// Each case spoils one thing the editor needs. It must then show its error screen, wait for a key,
// return 1 and leave the files as they were.
TEST_F(FindlstTest, WhatItCannotUseItLeavesAlone) {
  struct Case {
    const char* name;
    std::function<void(FakePlatform&)> prepare;
    const char* summary;
    const char* detail;  // a line of the details, whole on one row
  } cases[] = {
      {"no BELLWORT.CFG",
       [](FakePlatform& f) { std::filesystem::remove(f.root() / "BELLWORT.CFG"); },
       " BELLWORT.CFG Cannot Be Read ",
       "Line 8 of BELLWORT.CFG names the caller search list; run SETWELL to make the"},
      {"BELLWORT.CFG of seven lines",
       [](FakePlatform& f) { f.writeFile("BELLWORT.CFG", ConfigNaming("x", 7)); },
       " BELLWORT.CFG Is Incomplete ", "Nothing was changed. Run SETWELL to complete it."},
      {"line 8 empty", [](FakePlatform& f) { f.writeFile("BELLWORT.CFG", ConfigNaming("")); },
       " No Caller Search List Is Named ", "Nothing was changed. Run SETWELL to set it."},
      {"a list of nine names",
       [](FakePlatform& f) {
         // One name short of ten: the only case here in which a list exists, and so the one that
         // shows an unusable list is not overwritten.
         f.writeFile("BW/CALLERS.CAL",
                     CrLfLines(std::vector<std::string>(kNames.begin(), kNames.end() - 1)));
       },
       " The Caller Search List Is Incomplete ", nullptr},
      {"a folder that is not there",
       [](FakePlatform& f) { f.writeFile("BELLWORT.CFG", ConfigNaming("C:\\NONE\\X.CAL")); },
       " The Caller Search List Cannot Be Read ", nullptr},
      {"a drive that is not there",
       [](FakePlatform& f) { f.writeFile("BELLWORT.CFG", ConfigNaming("Q:\\X.CAL")); },
       " The Caller Search List Cannot Be Read ",
       "drive Q: is not mapped (set BELLWORT_DRIVE_Q or add \"Q: DIR\" to BELLWORT.DRV)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform local;
    local.writeFile("BELLWORT.CFG", ConfigNaming("C:\\BW\\CALLERS.CAL"));
    std::filesystem::create_directory(local.root() / "BW");
    // prepare comes after the usual configuration and the empty folder are in place, so a case
    // states only what differs.
    c.prepare(local);
    const bool hadList = local.fileExists("BW/CALLERS.CAL");
    const std::string before = hadList ? local.readFile("BW/CALLERS.CAL") : "";
    // Queued before the run, because the error screen waits for it; the check after the run then
    // finds it taken.
    testing::PressAKeyForTheFailure(local);
    EXPECT_EQ(RunFindlst(local.platform()), 1);
    testing::ExpectTheFailureWaitedForAKey(local);
    // The summary is centred with its outer blanks counted: 29 characters give (80 - 29) / 2 = 25.
    const int column = (80 - static_cast<int>(std::string(c.summary).size())) / 2;
    EXPECT_TRUE(TextAt(local.video(), 3, column, c.summary, 15)) << ScreenDump(local.video());
    EXPECT_TRUE(TextAt(local.video(), 1, 29, "[ FINDLST v1.0 Error ]", 78));
    // The details are broken between words: none runs into column 80 and on into the next row.
    bool detailShown = c.detail == nullptr;
    for (int row = 7; row <= 25; ++row) {
      const std::string text = testing::RowText(local.video(), row);
      // Index 79 is column 80.
      EXPECT_EQ(text[79], ' ') << "row " << row << ": " << text;
      if (c.detail != nullptr && text.find(c.detail) != std::string::npos) detailShown = true;
    }
    EXPECT_TRUE(detailShown) << ScreenDump(local.video());
    // Where there was no list, a failed run must not have created one either.
    EXPECT_EQ(local.fileExists("BW/CALLERS.CAL"), hadList);
    if (hadList) {
      EXPECT_EQ(local.readFile("BW/CALLERS.CAL"), before);
    }
    EXPECT_FALSE(local.fileExists("NONE"));
  }
}

// The page shows 35 columns of a name, read or typed, and the frame stays whole; the file
// keeps every name whole.
TEST_F(FindlstTest, ANameShowsItsFirst35Columns) {
  const std::string stored = "A CALLER NAME THAT RUNS FAR PAST ITS THIRTY-FIVE COLUMNS, 62ch";
  const std::string typed = "ANOTHER NAME TYPED MUCH LONGER THAN THE THIRTY-FIVE COLUMNS IT HAS";
  // The name ends at column 55, the 24 blanks reach from 56 to 79, and the frame keeps column 80.
  // The row below is checked too, since text running past the edge would land there.
  const auto rowShows = [&](int row, const std::string& name) {
    EXPECT_TRUE(TextAt(fake.video(), row, 21, name.substr(0, 35), 11)) << ScreenDump(fake.video());
    EXPECT_TRUE(CharsAt(fake.video(), row, 56, std::string(24, ' '))) << ScreenDump(fake.video());
    EXPECT_TRUE(TextAt(fake.video(), row, 80, "\xBA", 14));
    EXPECT_TRUE(TextAt(fake.video(), row + 1, 1, "\xBA", 14));
    EXPECT_TRUE(CharsAt(fake.video(), row + 1, 2, std::string(78, ' ')));
  };
  store(NamesWith(1, stored));
  check([&] { rowShows(3, stored); });
  fake.keys.push(keys::F(2));
  fake.keys.type(typed + "\r");
  check([&] {
    // The first name is looked at again, because typing a long one in slot 2 must not disturb the
    // row above it.
    rowShows(3, stored);
    rowShows(5, typed);
  });
  close("y");
  EXPECT_EQ(run(), 0);
  std::vector<std::string> saved = NamesWith(1, stored);
  // The text as typed, beyond the 35 columns shown, is what the file must hold.
  saved[1] = typed;
  EXPECT_EQ(file(), CrLfLines(saved));
}

}  // namespace
}  // namespace bellwort
