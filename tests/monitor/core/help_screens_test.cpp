#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/core/help_text.h"
#include "monitor/core/key_commands.h"
#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"
#include "toolkit/screen.h"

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

// Inside the frame from row 2 to bottom - 1: each placed text in the body colour at its cell,
// every other cell a blank in the clearing colour.
void ExpectInside(const VideoMemory& video, int bottom, const std::vector<Placed>& texts) {
  std::vector<std::string> rows(static_cast<std::size_t>(bottom), std::string(78, ' '));
  for (const Placed& p : texts) {
    EXPECT_TRUE(TextAt(video, p.row, p.column, p.text, attr::kBody))
        << "row " << p.row << " column " << p.column << "\n"
        << testing::ScreenDump(video);
    rows[static_cast<std::size_t>(p.row)].replace(static_cast<std::size_t>(p.column - 2),
                                                  p.text.size(), std::string(p.text.size(), '*'));
  }
  for (int row = 2; row < bottom; ++row) {
    const std::string& covered = rows[static_cast<std::size_t>(row)];
    for (std::size_t at = 0; at < covered.size(); ++at) {
      if (covered[at] != ' ') continue;
      const int column = static_cast<int>(at) + 2;
      EXPECT_TRUE(TextAt(video, row, column, " ", attr::kClear))
          << "row " << row << " column " << column;
    }
  }
}

// The texts of an extended help page, one a row from its first row down.
template <std::size_t n>
std::vector<Placed> PageTexts(const std::array<std::string_view, n>& lines) {
  std::vector<Placed> texts;
  texts.reserve(n);
  int row = kExtendedHelpFirstRow;
  for (const std::string_view line : lines) {
    texts.push_back({row++, kExtendedHelpColumn, std::string(line), attr::kBody});
  }
  return texts;
}

// The key a help line names: the text before its " - ", with runs of blanks as one.
std::string KeyName(std::string_view line) {
  std::string name;
  for (const char c : line.substr(0, line.find(" - "))) {
    if (c != ' ' || (!name.empty() && name.back() != ' ')) name.push_back(c);
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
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
                        });
    std::vector<Placed> texts;
    texts.reserve(kHelpScreenLines.size());
    for (const HelpLine& line : kHelpScreenLines) {
      texts.push_back({line.row, line.column, std::string(line.text), attr::kBody});
    }
    ExpectInside(video, 16, texts);
    checked = true;
  }});
  fake.keys.push(keys::F(3));
  fake.keys.push(keys::Escape);
  ShowHelpScreen(fake.platform());
  EXPECT_TRUE(checked);
  EXPECT_EQ(fake.keys.remaining(), 1u);  // any key, even an extended one, ends it
}

// The help screen names the keys the node monitor takes; the extended help explains each.
TEST(HelpScreen, EveryKeyItNamesTheExtendedHelpExplainsOnce) {
  std::vector<std::string> explained;
  explained.reserve(kExtendedHelpPage1.size() + kExtendedHelpPage2.size());
  for (const std::string_view line : kExtendedHelpPage1) explained.push_back(KeyName(line));
  for (const std::string_view line : kExtendedHelpPage2) explained.push_back(KeyName(line));
  std::vector<std::string> named;
  named.reserve(kHelpScreenLines.size());
  for (const HelpLine& line : kHelpScreenLines) named.push_back(KeyName(line.text));
  std::sort(explained.begin(), explained.end());
  std::sort(named.begin(), named.end());
  EXPECT_EQ(named, explained);
  EXPECT_EQ(std::adjacent_find(named.begin(), named.end()), named.end()) << "a key named twice";
  // One line for each result the node monitor ends with.
  EXPECT_EQ(named.size(), 23u);
}

TEST(ExtendedHelp, PagesCellForCell) {
  FakePlatform fake;
  int pagesChecked = 0;
  fake.keys.push(Action{[&] {
    ExpectFrame(fake.video(), 23);
    ExpectPlaced(fake.video(), {{1, 23, "[ Extended Help v4.0 Page 1 of 2 ]", 78},
                                {23, 16, "[ Press ESC To Continue Or Any Key For Page 2 ]", 78}});
    ExpectInside(fake.video(), 23, PageTexts(kExtendedHelpPage1));
    ++pagesChecked;
  }});
  fake.keys.push(Key::Char(' '));
  fake.keys.push(Action{[&] {
    // Page 2 is drawn on a cleared screen: nothing of page 1 is left below its box.
    ExpectFrame(fake.video(), 7);
    ExpectPlaced(fake.video(), {{1, 23, "[ Extended Help v4.0 Page 2 of 2 ]", 78},
                                {7, 15, "[ Press PageUp For Page 1 Or Any Key To Continue ]", 78}});
    ExpectInside(fake.video(), 7, PageTexts(kExtendedHelpPage2));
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
