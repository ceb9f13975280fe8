#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "monitor/viewers/record_reader.h"
#include "monitor/viewers/ssrch.h"
#include "monitor/viewers/viewer_kind.h"
#include "monitor/viewers/viewers.h"
#include "toolkit/failure.h"
#include "viewer_fixture.h"

namespace bellwort {
namespace {

using testing::ChatRecord;
using testing::LogRecord;
using testing::RowsBlank;
using testing::TextAt;
using testing::ViewerBoard;

constexpr int kPerBlock = static_cast<int>(RecordReader::kBlockBytes / 64);
constexpr std::string_view kScreenFull = "[ Screen Full. ESC To Quit Or Any Key To Continue ]";
constexpr std::string_view kComplete = "[ Search Complete. Press Any Key To Continue ]";
const std::string kEdge(15, static_cast<char>(205));

TEST(SSRCH, FoldsOnlyAToZAndIgnoresBlanksAround) {
  struct Case {
    std::string text;
    std::string line;
    int result;
  } cases[] = {
      {"sysop", "Paged the SYSOP at 10:12", -1},
      {"SYSOP", "the sysop answered", -1},
      {"SySoP", "sYsOp", -1},
      {"  john smith  ", "JOHN SMITH logged on", -1},
      {"john  smith", "JOHN SMITH", 0},
      {"smithe", "JOHN SMITH", 0},
      {"\x82t\x82", "\x90T\x90", 0},  // accented letters match only as themselves
      {"\x82t\x82", "\x82T\x82", -1},
      {"[", "{", 0},  // no folding outside a to z
      {"@", "`", 0},
      {"a\tb", "A\tB", -1},
      {"", "any line", -1},
      {"   ", "any line", -1},
      {"", "", 0},
      {"x", "", 0},
      {"after", std::string("before\0after", 12), -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SSRCH(c.text, c.line), c.result) << "[" << c.text << "] in [" << c.line << "]";
  }
}

// Every byte, at each place of an eight-byte word: only a to z and A to Z meet their other
// case; bytes from 128 up never do, even where their low seven bits spell a letter.
TEST(SSRCH, FoldingOfEveryByte) {
  for (int value = 1; value < 256; ++value) {
    const char c = static_cast<char>(value);
    const char other = static_cast<char>(value ^ 0x20);
    const bool letter = (value >= 'a' && value <= 'z') || (value >= 'A' && value <= 'Z');
    for (std::size_t place = 0; place < 16; ++place) {
      const char filler = (c == '#' || other == '#') ? '%' : '#';
      std::string line(17, filler);
      line[place] = c;
      EXPECT_EQ(SSRCH(std::string(1, other), line), letter ? -1 : 0) << value << " at " << place;
      EXPECT_EQ(SSRCH(std::string(1, c), line), -1) << value << " at " << place;
    }
  }
}

// The block search must find exactly the records whose examined line SSRCH finds the text
// in, for both kinds of record, whatever runs across the fields, the bytes between them and
// into the next record, and at every width of scan. A chat search text with a colon may
// match across the ": " of the line, which the block search leaves to the line by line test.
TEST(FoldedSearch, BlockSearchAgreesWithSSRCH) {
  std::mt19937 random(7);
  const std::string alphabet = std::string("abAB :\r\n\0", 9);
  const FoldedSearch::ScanWidth widths[] = {FoldedSearch::ScanWidth::kWidest,
                                            FoldedSearch::ScanWidth::kSse2,
                                            FoldedSearch::ScanWidth::kScalar};
  for (const ViewerKind* kind : {&CallerLogKind(), &ChatFileKind()}) {
    const std::size_t size = kind->recordSize;
    for (int round = 0; round < 600; ++round) {
      const std::size_t records = 1 + random() % 40;
      std::string block(records * size, ' ');
      for (char& c : block) c = alphabet[random() % (random() % 3 ? 5 : alphabet.size())];
      std::string text;
      const std::size_t length = random() % 8 ? 1 + random() % 4 : 1 + random() % 70;
      for (std::size_t n = length; n > 0; --n) text += alphabet[random() % 6];
      if (text.find(':') != std::string::npos && ExaminedLineJoinsFields(*kind)) continue;
      const std::size_t present = block.size() - (random() % 2 ? random() % size : 0);
      std::string shown = block;
      std::fill(shown.begin() + static_cast<std::ptrdiff_t>(present), shown.end(), '\0');
      std::vector<std::size_t> expected;
      for (std::size_t r = 0; r * size < present; ++r) {
        if (SSRCH(text, ExaminedLine(*kind, std::string_view(shown).substr(r * size, size))) ==
            -1) {
          expected.push_back(r);
        }
      }
      for (FoldedSearch::ScanWidth width : widths) {
        const FoldedSearch search(text, width);
        EXPECT_EQ(search.matchingRecords(block, present, size, ExaminedFields(*kind)), expected)
            << "text [" << text << "] round " << round << " width " << static_cast<int>(width);
      }
    }
  }
}

// Every position of a long line, at every width of scan, with the text at the very end too,
// alone or behind decoys whose first and last letters are the text's.
TEST(FoldedSearch, FindsAtEveryPositionOfALongLine) {
  for (auto width : {FoldedSearch::ScanWidth::kWidest, FoldedSearch::ScanWidth::kSse2,
                     FoldedSearch::ScanWidth::kScalar}) {
    const FoldedSearch search("Zebra", width);
    for (const bool decoys : {false, true}) {
      for (std::size_t at = 0; at + 5 <= 200; ++at) {
        std::string line(200, 'z');
        for (std::size_t decoy = 0; decoys && decoy + 5 <= at; decoy += 6) {
          line.replace(decoy, 5, "ZebXa");
        }
        line.replace(at, 5, "zEBRA");
        line[at + 5 < 200 ? at + 5 : at - 1] = '!';
        std::size_t first = line.find("zEBRA");
        EXPECT_EQ(search.find(line, 0), first) << at << (decoys ? " behind decoys" : "");
        EXPECT_EQ(search.find(line, first + 1), std::string_view::npos) << at;
      }
    }
  }
}

// A log of count records; those whose numbers are in matching hold the word sysop in some
// mixture of cases.
std::string SearchLog(int count, const std::set<int>& matching) {
  const char* forms[] = {"SYSOP", "sysop", "SySoP"};
  std::string log;
  for (int n = 1; n <= count; ++n) {
    std::string text = "line " + std::to_string(n) + " caller";
    if (matching.contains(n)) text += " paged the " + std::string(forms[n % 3]);
    log += LogRecord(text);
  }
  return log;
}

std::string LineOf(int n, bool matching) {
  const char* forms[] = {"SYSOP", "sysop", "SySoP"};
  std::string text = "line " + std::to_string(n) + " caller";
  if (matching) text += " paged the " + std::string(forms[n % 3]);
  return LogRecord(text).substr(0, 62);
}

// Starts a search from the first key line of node 1 with what is typed.
void StartSearch(ViewerBoard& board, const std::string& typed) {
  board.at([] {}, keys::F(10));
  board.fake.keys.type(typed + "\r");
}

// The rows of a result screen show these matching records of SearchLog, newest first.
void ExpectResults(const VideoMemory& video, const std::vector<int>& numbers) {
  int row = 2;
  for (int n : numbers) EXPECT_TRUE(TextAt(video, row++, 5, LineOf(n, true), 11)) << n;
  EXPECT_TRUE(RowsBlank(video, row, 22, 2));
}

std::vector<int> Descending(int from, int to) {
  std::vector<int> numbers;
  for (int n = from; n >= to; --n) numbers.push_back(n);
  return numbers;
}

TEST(SearchNodeFile, EntryScreen) {
  ViewerBoard board;
  board.writeLog(1, SearchLog(20, {}));
  board.at([] {}, keys::F(10));
  board.fake.keys.type("abc");
  board.at(
      [&] {
        const VideoMemory& video = board.fake.video();
        EXPECT_TRUE(TextAt(video, 1, 29, "[ Callers Log Search ]", 78));
        EXPECT_EQ(video.at(3, 1), (Cell{0xC8, 14}));
        EXPECT_EQ(video.at(3, 80), (Cell{0xBC, 14}));
        EXPECT_TRUE(TextAt(video, 2, 2, "Txt To Search For:", 11));
        EXPECT_TRUE(TextAt(video, 2, 20, "abc", 15));
        EXPECT_TRUE(RowsBlank(video, 4, 23, 1));
      },
      keys::Enter);
  board.press(Key::Char(' '));  // the search-complete prompt
  board.press(keys::Escape);    // the viewer again
  ViewCallerLog(board.fake.platform(), board.values);
  EXPECT_TRUE(board.fake.keys.empty());
}

TEST(SearchNodeFile, ResultScreensOfTwentyMatches) {
  struct Screen {
    std::vector<int> matches;
    bool full;
  };
  struct Case {
    const char* name;
    int records;
    std::set<int> matching;
    std::vector<Screen> screens;
  };
  std::set<int> twentyFive;
  for (int n = 1; n <= 50; n += 2) twentyFive.insert(n);
  std::set<int> twenty;
  for (int n = 11; n <= 30; ++n) twenty.insert(n);
  const Case cases[] = {
      {"25 matches",
       50,
       twentyFive,
       {{{49, 47, 45, 43, 41, 39, 37, 35, 33, 31, 29, 27, 25, 23, 21, 19, 17, 15, 13, 11}, true},
        {{9, 7, 5, 3, 1}, false}}},
      {"exactly 20", 40, twenty, {{Descending(30, 11), true}, {{}, false}}},
      {"three", 20, {2, 3, 19}, {{{19, 3, 2}, false}}},
      {"none", 20, {}, {{{}, false}}},
      // Four blocks, read by several threads: the matches beside the edges of the newest
      // block, and in the oldest record, still come newest first.
      {"across blocks",
       3 * kPerBlock + 10,
       {1, 3 * kPerBlock + 10, 2 * kPerBlock + 11, 2 * kPerBlock + 10},
       {{{3 * kPerBlock + 10, 2 * kPerBlock + 11, 2 * kPerBlock + 10, 1}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerBoard board;
    board.writeLog(1, SearchLog(c.records, c.matching));
    StartSearch(board, "sysop");
    for (std::size_t i = 0; i < c.screens.size(); ++i) {
      board.at(
          [&, i] {
            const VideoMemory& video = board.fake.video();
            const Screen& screen = c.screens[i];
            EXPECT_TRUE(TextAt(video, 1, 29, "[ Callers Log Search ]", 78));
            EXPECT_EQ(video.at(23, 1), (Cell{0xC8, 14}));
            // The caller log's node label comes from the second result screen on.
            EXPECT_TRUE(i == 0 ? TextAt(video, 1, 65, kEdge, 14)
                               : TextAt(video, 1, 65, "[ Node #1 ]", 14));
            ExpectResults(video, screen.matches);
            EXPECT_TRUE(screen.full ? TextAt(video, 23, 14, kScreenFull, 78)
                                    : TextAt(video, 23, 17, kComplete, 78));
          },
          Key::Char(' '));
    }
    board.at([&] { EXPECT_TRUE(TextAt(board.fake.video(), 23, 5, testing::kKeyLine, 78)); },
             keys::Escape);
    ViewCallerLog(board.fake.platform(), board.values);
    EXPECT_TRUE(board.fake.keys.empty());
  }
}

TEST(SearchNodeFile, EscapeAtScreenFullStops) {
  ViewerBoard board;
  std::set<int> all;
  for (int n = 1; n <= 45; ++n) all.insert(n);
  board.writeLog(1, SearchLog(45, all));
  StartSearch(board, "SYSOP");
  board.at([&] { ExpectResults(board.fake.video(), Descending(45, 26)); }, keys::Escape);
  board.at(
      [&] {
        EXPECT_TRUE(TextAt(board.fake.video(), 1, 29, "[ Callers Log Viewer ]", 78));
        EXPECT_TRUE(TextAt(board.fake.video(), 23, 5, testing::kKeyLine, 78));
      },
      keys::Escape);
  ViewCallerLog(board.fake.platform(), board.values);
  EXPECT_TRUE(board.fake.keys.empty());
}

TEST(SearchNodeFile, BlankTextGoesBackToTheViewer) {
  for (const char* typed : {"", "    "}) {
    ViewerBoard board;
    board.writeLog(1, SearchLog(20, {1}));
    StartSearch(board, typed);
    board.at([&] { EXPECT_TRUE(TextAt(board.fake.video(), 23, 5, testing::kKeyLine, 78)); },
             keys::Escape);
    ViewCallerLog(board.fake.platform(), board.values);
    EXPECT_TRUE(board.fake.keys.empty());
  }
}

// The search text is the whole line typed up to Enter: commas and double quotes are part of
// it, and only the blanks at its ends are dropped.
TEST(SearchNodeFile, EntryTakesTheWholeLine) {
  const std::vector<std::string> texts = {
      "JOHN SMITH, PAGED THE SYSOP",
      "Said \"hello\" to the sysop",
      "JOHN SMITH paged the SYSOP, twice",
      "\"quoted from the start\"",
  };
  struct Case {
    std::string typed;
    // The lines found, as indexes into texts, newest first; none for a blank text, which goes
    // straight back to the viewer.
    std::optional<std::vector<int>> shown;
  } cases[] = {
      {"smith, paged", {{0}}},
      {"sysop, twice", {{2}}},
      {"\"hello\"", {{1}}},
      {"\"quoted", {{3}}},
      {"  paged the SYSOP  ", {{2, 0}}},
      {",", {{2, 0}}},
      {"sysop,", {{2}}},
      {"\"   \"", {{}}},
      {"     ", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ViewerBoard board;
    std::string log = SearchLog(16, {});
    for (const std::string& text : texts) log += LogRecord(text);
    board.writeLog(1, log);
    board.at([] {}, keys::F(10));
    board.fake.keys.type(c.typed + "\r");
    if (c.shown) {
      board.at(
          [&] {
            const VideoMemory& video = board.fake.video();
            int row = 2;
            for (int index : *c.shown) {
              EXPECT_TRUE(TextAt(video, row++, 5, LogRecord(texts[index]).substr(0, 62), 11));
            }
            EXPECT_TRUE(RowsBlank(video, row, 22, 2));
            EXPECT_TRUE(TextAt(video, 23, 17, kComplete, 78));
          },
          Key::Char(' '));
    }
    board.at([&] { EXPECT_TRUE(TextAt(board.fake.video(), 23, 5, testing::kKeyLine, 78)); },
             keys::Escape);
    ViewCallerLog(board.fake.platform(), board.values);
    EXPECT_TRUE(board.fake.keys.empty());
  }
}

TEST(SearchNodeFile, WhatIsExamined) {
  struct Case {
    const char* name;
    std::string record;
    std::string typed;
    std::string shown;  // empty: no match
  } cases[] = {
      {"text after a zero byte", LogRecord(std::string("abc\0 SYSOP here", 15)), "sysop", "abc"},
      {"blanks around the text", LogRecord("JOHN SMITH on"), "   john smith   ",
       LogRecord("JOHN SMITH on").substr(0, 62)},
      {"accents match only themselves", LogRecord("caf\x90"), "caf\x82", ""},
      {"the end bytes are not examined", std::string(62, 'x') + "ZZ", "zz", ""},
      {"a run into the end bytes", std::string(61, 'x') + "QZZ", "qz", ""},
      {"the last two examined bytes", std::string(60, 'x') + "QZ\r\n", "qz",
       std::string(60, 'x') + "QZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerBoard board;
    board.writeLog(1, SearchLog(19, {}) + c.record);
    StartSearch(board, c.typed);
    board.at(
        [&] {
          const VideoMemory& video = board.fake.video();
          if (c.shown.empty()) {
            EXPECT_TRUE(RowsBlank(video, 2, 2, 2));
          } else {
            EXPECT_TRUE(TextAt(video, 2, 5, c.shown, 11));
            EXPECT_TRUE(RowsBlank(video, 2, 2, 5 + static_cast<int>(c.shown.size())));
          }
          EXPECT_TRUE(RowsBlank(video, 3, 21, 2));
          EXPECT_TRUE(TextAt(video, 23, 17, kComplete, 78));
        },
        Key::Char(' '));
    board.press(keys::Escape);
    ViewCallerLog(board.fake.platform(), board.values);
    EXPECT_TRUE(board.fake.keys.empty());
  }
}

TEST(SearchNodeFile, ChatFileSearchesTheChatLine) {
  ViewerBoard board;
  std::string chat;
  for (int n = 1; n <= 22; ++n) {
    chat += ChatRecord(n % 2 ? " JOHN SMITH" : "ANN", "line " + std::to_string(n));
  }
  board.writeChat(1, chat);
  board.at([] {}, keys::F(10));
  board.at(
      [&] {
        EXPECT_TRUE(TextAt(board.fake.video(), 1, 27, "[ Node Chat File Search ]", 78));
        EXPECT_TRUE(TextAt(board.fake.video(), 2, 2, "Txt To Search For: ", 11));
      },
      Key::Char('h'));
  board.fake.keys.type(": line 1\r");  // the name's end, ": " and the text
  board.at(
      [&] {
        const VideoMemory& video = board.fake.video();
        EXPECT_TRUE(TextAt(video, 1, 28, "[ Node Chat File Search ]", 78));
        EXPECT_TRUE(TextAt(video, 1, 65, "[ Node #1 ]", 14));
        int row = 2;
        for (int n : {19, 17, 15, 13, 11, 1}) {
          const std::string shown = "JOHN SMITH: line " + std::to_string(n);
          EXPECT_TRUE(TextAt(video, row, 3, shown, 11));
          EXPECT_TRUE(RowsBlank(video, row, row, 3 + static_cast<int>(shown.size())));
          ++row;
        }
        EXPECT_TRUE(RowsBlank(video, row, 22, 2));
      },
      Key::Char(' '));
  board.press(keys::Escape);
  ViewChatFile(board.fake.platform(), board.values);
  EXPECT_TRUE(board.fake.keys.empty());
  EXPECT_EQ(board.values.selectedNode, "1");
}

// A display that keeps each screen presented to it, to see what the sysop saw while a long
// search was still going.
class RecordingDisplay : public testing::FakeDisplay {
 public:
  void present(VideoMemory& memory) override {
    std::string screen;
    for (int row = 1; row <= 23; ++row) screen += memory.text(row, 1, 80) + "\n";
    screens.push_back(screen);
    FakeDisplay::present(memory);
  }
  std::vector<std::string> screens;
};

TEST(SearchNodeFile, MatchesAreShownAsTheyAreFound) {
  ViewerBoard board;
  board.writeLog(1, SearchLog(40, {5, 30}));
  RecordingDisplay display;
  testing::FakePlatform& f = board.fake;
  Platform platform(Services{display, f.keys, f.clock, f.speaker, f.printer, f.commands, f.paths});
  board.press(keys::F(10));
  board.fake.keys.type("sysop\r");
  board.press(Key::Char(' '));  // search complete
  board.press(keys::Escape);    // the viewer again
  ViewCallerLog(platform, board.values);
  EXPECT_TRUE(board.fake.keys.empty());
  // Before the search is complete, the result screen has been shown with its first match.
  const std::string title = "[ Callers Log Search ]";
  const std::string firstMatch = LineOf(30, true);
  bool seen = false;
  for (const std::string& screen : display.screens) {
    if (screen.find(std::string(kComplete)) != std::string::npos) break;
    if (screen.find(title) != std::string::npos && screen.find(firstMatch) != std::string::npos &&
        screen.find(LineOf(5, true)) == std::string::npos) {
      seen = true;
    }
  }
  EXPECT_TRUE(seen);
}

TEST(SearchNodeFile, FileThatCannotBeOpenedIsARunTimeFailure) {
  ViewerBoard board;
  board.writeLog(1, SearchLog(20, {}));
  board.at([] {}, keys::F(10));
  board.fake.keys.type("x");
  board.fake.keys.push(
      testing::Action([&] { std::filesystem::remove_all(board.fake.root() / "PCB"); }));
  board.press(keys::Enter);
  EXPECT_THROW(ViewCallerLog(board.fake.platform(), board.values), RuntimeFailure);
}

}  // namespace
}  // namespace bellwort
