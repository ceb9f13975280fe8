#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/core/key_commands.h"
#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"

namespace bellwort {
namespace {

using testing::Action;
using testing::FakePlatform;
using testing::TextAt;

struct Placed {
  int row;
  int column;
  std::string text;
  int attribute;
};

void ExpectPlaced(const VideoMemory& video, const std::vector<Placed>& cells) {
  for (const Placed& p : cells) {
    EXPECT_TRUE(TextAt(video, p.row, p.column, p.text, p.attribute))
        << "row " << p.row << " column " << p.column << "\n"
        << testing::ScreenDump(video);
  }
}

// The double-line frame from row 1 to bottom over the full width, its inside blank.
void ExpectFrame(const VideoMemory& video, int bottom) {
  EXPECT_TRUE(TextAt(video, 1, 1, "\xC9", 14));
  EXPECT_TRUE(TextAt(video, 1, 80, "\xBB", 14));
  EXPECT_TRUE(TextAt(video, bottom, 1, "\xC8", 14));
  EXPECT_TRUE(TextAt(video, bottom, 80, "\xBC", 14));
  for (int row = 2; row < bottom; ++row) {
    EXPECT_TRUE(TextAt(video, row, 1, "\xBA", 14)) << row;
    EXPECT_TRUE(TextAt(video, row, 80, "\xBA", 14)) << row;
  }
  EXPECT_TRUE(TextAt(video, 2, 2, std::string(78, ' '), 1));
  EXPECT_TRUE(testing::BlankFrom(video, bottom + 1, 1)) << testing::ScreenDump(video);
}

TEST(HelpScreen, DrawsTheKeyListAndTakesOneKey) {
  FakePlatform fake;
  bool checked = false;
  fake.keys.push(Action{[&] {
    const VideoMemory& video = fake.video();
    ExpectFrame(video, 16);
    ExpectPlaced(video, {
                            {1, 32, "[ Help Screen ]", 78},
                            {16, 25, "[ Press Any Key To Continue ]", 78},
                            {3, 5, "F1    - Displays Help Screen", 11},
                            {3, 45, "CTRL F1  - Display Any Users Stats", 11},
                            {4, 5, "F2    - Displays Callers Log", 11},
                            {4, 45, "CTRL F2  - Load KEYLOOM ", 11},
                            {5, 5, "F3    - Displays Node Chat Files", 11},
                            {5, 45, "CTRL F3  - Load SETWELL ", 11},
                            {6, 5, "F4    - Toggles The Alert Switch", 11},
                            {6, 45, "CTRL F4  - Pack The Message Bases", 11},
                            {7, 5, "F5    - Displays Security Levels", 11},
                            {7, 45, "CTRL F5  - Pack The Users Base", 11},
                            {8, 5, "F6    - Displays Caller Search List", 11},
                            {8, 45, "CTRL F6  - Run PCBSTATS", 11},
                            {9, 5, "F7    - Dos Shell", 11},
                            {9, 45, "CTRL F7  - Reset Caller Number", 11},
                            {10, 5, "F8    - Sysop Definable Keys", 11},
                            {10, 45, "CTRL F8  - Run PCBFILER", 11},
                            {11, 5, "F9    - Search For Caller", 11},
                            {11, 45, "CTRL F9  - RUN PCBSM", 11},
                            {12, 5, "F10   - Displays User Stats", 11},
                            {12, 45, "CTRL F10 - RUN PCBSETUP", 11},
                            {13, 5, "ESC   - Exits To Dos", 11},
                            {13, 45, "ALT F1   - EXTENDED HELP", 11},
                            {14, 5, "ENTER - View Nodes Screen", 11},
                        });
    // Nothing else inside the box: row 14's right half and row 15 stay blank.
    EXPECT_TRUE(TextAt(video, 14, 30, std::string(50, ' '), 1));
    EXPECT_TRUE(TextAt(video, 15, 2, std::string(78, ' '), 1));
    checked = true;
  }});
  fake.keys.push(keys::F(3));
  fake.keys.push(keys::Escape);
  ShowHelpScreen(fake.platform());
  EXPECT_TRUE(checked);
  EXPECT_EQ(fake.keys.remaining(), 1u);  // any key, even an extended one, ends it
}

const std::vector<Placed>& ExtendedPage1() {
  static const std::vector<Placed> cells{
      {1, 23, "[ Extended Help v4.0 Page 1 of 2 ]", 78},
      {23, 16, "[ Press ESC To Continue Or Any Key For Page 2 ]", 78},
      {3, 3, "F1  - Displays Help Screen.  Will Display A Listing Of Usable Keys", 11},
      {4, 3, "F2  - Displays Callers Log.  Displays And Searches Your Callers Logs", 11},
      {5, 3, "F3  - Displays Node Chat Files.  Displays And Searches Your Node Chat Files", 11},
      {6, 3, "F4  - Toggles The Alert Switch.  Turns The Bellwort Caller Alerting ON / OFF", 11},
      {7, 3, "F5  - Displays Security Levels.  List And Or Print Security Levels", 11},
      {8, 3, "F6  - Displays Caller Search List.  Lists Your Caller Search Database", 11},
      {9, 3, "F7  - Dos Shell.  Shell To Dos", 11},
      {10, 3, "F8  - Sysop Definable Keys.  Allows You To Have A Definable Menu", 11},
      {11, 3, "F9  - Search For Caller.  Watch For A Caller To Come On", 11},
      {12, 3, "F10 - Displays User Stats.  Displays A Callers Users Stats", 11},
      {13, 3, "ESC - Exits To Dos.  Quit Bellwort", 11},
      {14, 3, "ENTER - View Nodes Screen.  Loads Up A Network Monitor ( QNM )", 11},
      {15, 3, "CTRL F1 - Display Any Users Stats.  Enter A Name And Display Their User Stats", 11},
      {16, 3, "CTRL F2 - Load KEYLOOM. Loads The MenuDefinable Utility", 11},
      {17, 3, "CTRL F3 - Load SETWELL. Loads The Bellwort Configuration Program ", 11},
      {18, 3, "CTRL F4 - Pack The Message Bases.  Packs Your Message Bases With Parameters", 11},
      {19, 3, "CTRL F5 - Pack The Users Base.  Packs Your User Base With Paramaters ", 11},
      {20, 3, "CTRL F6 - Run PCBSTATS.  Change Your Statistics Node Or System Stats", 11},
      {21, 3, "CTRL F7 - Reset Caller Number.  Allows You To Change Your Caller Number", 11},
      {22, 3, "CTRL F8 - Run PCBFILER.  Shells And Runs The PCBfiler Program", 11},
  };
  return cells;
}

const std::vector<Placed>& ExtendedPage2() {
  static const std::vector<Placed> cells{
      {1, 23, "[ Extended Help v4.0 Page 2 of 2 ]", 78},
      {7, 15, "[ Press PageUp For Page 1 Or Any Key To Continue ]", 78},
      {3, 3, "CTRL F9  - RUN PCBSM.  Shells And Runs The PCBsm Program", 11},
      {4, 3, "CTRL F10 - RUN PCBSETUP.  Shells and Runs The PCBsm Program", 11},
      {5, 3, "ALT F1   - EXTENDED HELP.  Displays These Screens", 11},
  };
  return cells;
}

TEST(ExtendedHelp, PagesCellForCell) {
  FakePlatform fake;
  int pagesChecked = 0;
  fake.keys.push(Action{[&] {
    ExpectFrame(fake.video(), 23);
    ExpectPlaced(fake.video(), ExtendedPage1());
    ++pagesChecked;
  }});
  fake.keys.push(Key::Char(' '));
  fake.keys.push(Action{[&] {
    // Page 2 is drawn on a cleared screen: nothing of page 1 is left below its box.
    ExpectFrame(fake.video(), 7);
    ExpectPlaced(fake.video(), ExtendedPage2());
    EXPECT_TRUE(TextAt(fake.video(), 6, 2, std::string(78, ' '), 1));
    ++pagesChecked;
  }});
  fake.keys.push(Key::Char(' '));
  ShowExtendedHelp(fake.platform());
  EXPECT_EQ(pagesChecked, 2);
}

TEST(ExtendedHelp, KeyFlow) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::string pagesSeen;  // the page showing at each key
  } cases[] = {
      {"ESC on page 1 returns", {keys::Escape}, "1"},
      {"any key, then any key", {Key::Char('x'), keys::F(1)}, "12"},
      {"extended key on page 1 goes on", {keys::PageDown, keys::Escape}, "12"},
      {"PAGE UP goes back once",
       {Key::Char('x'), keys::PageUp, Key::Char('y'), Key::Char('z')},
       "1212"},
      {"PAGE UP twice",
       {keys::Enter, keys::PageUp, keys::Enter, keys::PageUp, keys::Escape},
       "12121"},
      {"PAGE DOWN on page 2 returns", {Key::Char('x'), keys::PageDown}, "12"},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    std::string seen;
    for (const Key& key : c.keys) {
      fake.keys.push(Action{[&] {
        const std::string title = fake.video().text(1, 23, 34);
        if (title == "[ Extended Help v4.0 Page 1 of 2 ]")
          seen += '1';
        else if (title == "[ Extended Help v4.0 Page 2 of 2 ]")
          seen += '2';
        else
          seen += '?';
      }});
      fake.keys.push(key);
    }
    fake.keys.push(keys::Escape);  // left for the node monitor
    ShowExtendedHelp(fake.platform());
    EXPECT_EQ(seen, c.pagesSeen) << c.what;
    EXPECT_EQ(fake.keys.remaining(), 1u) << c.what;
  }
}

}  // namespace
}  // namespace bellwort
