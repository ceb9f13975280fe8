/*
 * Drives the chat file viewer with a scripted keyboard and checks the screen at each stop. Each
 * board.at pairs a check with the key that follows it, and the checks run only once ViewChatFile
 * is called and reaches that key, so a test queues its whole session first. An empty key queue
 * afterwards shows that the viewer stopped as often as the script expected. The tests cover line
 * layout, paging, stepping between nodes, and searching a node that has no chat file.
 */
#include <gtest/gtest.h>

#include <vector>

#include "monitor/viewers/viewers.h"
#include "viewer_fixture.h"

namespace bellwort {
namespace {

using testing::ChatOf;
using testing::ChatRecord;
using testing::ChatRowsShow;
using testing::RowsBlank;
using testing::TextAt;
using testing::ViewerBoard;

// Two opposite corners, the title and the node label stand for the whole frame. The bottom line is
// left to the caller because its prompt depends on where the viewer stands.
void ExpectChatFrame(const VideoMemory& video, int node) {
  EXPECT_EQ(video.at(1, 1), (Cell{0xC9, 14}));
  EXPECT_EQ(video.at(23, 80), (Cell{0xBC, 14}));
  EXPECT_TRUE(TextAt(video, 1, 28, "[ Node Chat File Viewer ]", 78));
  EXPECT_TRUE(TextAt(video, 1, 65, "[ Node #" + std::to_string(node) + " ]", 14));
}

// Blanks around the name are dropped, but control bytes in name or text reach the screen as they
// are. The text ends at its first zero byte; the explicit length of 12 keeps that byte and what
// follows it in the record.
TEST(ChatFileViewer, ChatLinesNameThenText) {
  struct Case {
    std::string name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"  SYSOP    ", "Hello there", "SYSOP: Hello there"},
      {"JOHN SMITH ", "hi", "JOHN SMITH: hi"},
      {"           ", "nobody typed a name", ": nobody typed a name"},
      {"\x01\x02 AB\x1b", "\x1b[31mred\x07", "\x01\x02 AB\x1b: \x1b[31mred\x07"},
      {"ANN", std::string("before\0after", 12), "ANN: before"},
  };
  ViewerBoard board;
  std::string file;
  for (const Case& c : cases) file += ChatRecord(c.name, c.text);
  board.writeChat(1, file);
  board.at(
      [&] {
        const VideoMemory& video = board.fake.video();
        ExpectChatFrame(video, 1);
        // The newest record is on top, so the first of the five cases written is lowest, at row 2
        // + 5 - 1 = 6, and the last is at row 2.
        int row = 2 + static_cast<int>(std::size(cases)) - 1;
        for (const Case& c : cases) {
          EXPECT_TRUE(TextAt(video, row, 3, c.shown, 11));
          EXPECT_TRUE(RowsBlank(video, row, row, 3 + static_cast<int>(c.shown.size())))
              << "only blanks after the text";
          --row;
        }
        EXPECT_TRUE(TextAt(video, 23, 8, testing::kChatEndPrompt, 78));
        EXPECT_TRUE(TextAt(video, 23, 2, std::string(6, static_cast<char>(205)), 14));
      },
      keys::Escape);
  ViewChatFile(board.fake.platform(), board.values);
  EXPECT_TRUE(board.fake.keys.empty());
}

TEST(ChatFileViewer, RowsClearedBetweenPages) {
  ViewerBoard board;
  std::string file;
  // Records 6 to 25 fill the first page with long lines, leaving the short records 1 to 5 for the
  // second. Anything not cleared between pages would show to the right of the short lines or below
  // them.
  for (int n = 1; n <= 25; ++n) {
    file += ChatRecord("A", n <= 5 ? "short " + std::to_string(n) : std::string(58, 'L'));
  }
  board.writeChat(1, file);
  board.at(
      [&] {
        for (int row = 2; row <= 21; ++row) {
          EXPECT_TRUE(TextAt(board.fake.video(), row, 3, "A: " + std::string(58, 'L'), 11));
        }
        EXPECT_TRUE(TextAt(board.fake.video(), 23, 5, testing::kKeyLine, 78));
      },
      Key::Char(' '));
  board.at(
      [&] {
        const VideoMemory& video = board.fake.video();
        for (int n = 5; n >= 1; --n) {
          const std::string shown = "A: short " + std::to_string(n);
          // Record 5 comes at row 2 and record 1 at row 6, so rows 7 to 21 must be blank.
          EXPECT_TRUE(TextAt(video, 7 - n, 3, shown, 11));
          EXPECT_TRUE(RowsBlank(video, 7 - n, 7 - n, 3 + static_cast<int>(shown.size())));
          EXPECT_TRUE(testing::AttributeRun(video, 7 - n, 3, 75, 11));
        }
        EXPECT_TRUE(RowsBlank(video, 7, 21, 3));
        EXPECT_TRUE(TextAt(video, 23, 8, testing::kChatEndPrompt, 78));
      },
      keys::Escape);
  ViewChatFile(board.fake.platform(), board.values);
  EXPECT_TRUE(board.fake.keys.empty());
}

TEST(ChatFileViewer, MinusPassesOverEmptyNodes) {
  ViewerBoard board(6);
  // Each file has more than 20 records, so its first page leaves older ones and shows the key
  // line, not the end prompt.
  for (int node : {1, 2, 5}) board.writeChat(node, ChatOf(node, 20 + node));
  board.values.selectedNode = "5";
  // From 5, minus skips 4 and 3, which have no file, then reaches 1. A further minus stays on 1
  // and sounds the only tone.
  const std::vector<int> shown = {5, 2, 1, 1};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    board.at(
        [&, i] {
          const VideoMemory& video = board.fake.video();
          ExpectChatFrame(video, shown[i]);
          EXPECT_TRUE(ChatRowsShow(video, 2, shown[i], 20 + shown[i], 20));
          EXPECT_TRUE(TextAt(video, 23, 5, testing::kKeyLine, 78));
          EXPECT_EQ(board.fake.speaker.tones().size(), i == 3 ? 1u : 0u);
        },
        i + 1 < shown.size() ? Key::Char('-') : keys::Escape);
  }
  ViewChatFile(board.fake.platform(), board.values);
  EXPECT_TRUE(board.fake.keys.empty());
  EXPECT_EQ(board.fake.speaker.tones(), (std::vector<testing::ToneEvent>{{1500, 2}}));
  // The nodes passed over are left as they were, without a chat file.
  for (int node : {3, 4, 6}) EXPECT_FALSE(board.fake.fileExists(board.chatPath(node)));
  // Stepping with minus leaves the caller's selected node alone, though node 1 was shown last.
  EXPECT_EQ(board.values.selectedNode, "5");
}

// Node 1 is where minus stops even without a chat file: it gets an empty page with the end prompt.
// No tone sounds, since the node did change.
TEST(ChatFileViewer, MinusDownToAnEmptyNodeOnePrompts) {
  ViewerBoard board(4);
  board.writeChat(4, ChatOf(4, 20));
  board.values.selectedNode = "4";
  board.at([] {}, Key::Char('-'));
  board.at(
      [&] {
        const VideoMemory& video = board.fake.video();
        ExpectChatFrame(video, 1);
        EXPECT_TRUE(RowsBlank(video, 2, 21, 2));
        EXPECT_TRUE(TextAt(video, 23, 8, testing::kChatEndPrompt, 78));
      },
      Key::Char('q'));
  ViewChatFile(board.fake.platform(), board.values);
  EXPECT_TRUE(board.fake.keys.empty());
  EXPECT_TRUE(board.fake.speaker.events.empty());
  EXPECT_EQ(board.values.selectedNode, "4");
}

TEST(ChatFileViewer, PlusToANodeWithoutChatFileThenSearch) {
  ViewerBoard board(6);
  board.writeChat(5, ChatOf(5, 20));
  board.values.selectedNode = "5";
  board.at([] {}, Key::Char('+'));
  board.at(
      [&] {
        const VideoMemory& video = board.fake.video();
        ExpectChatFrame(video, 6);
        EXPECT_TRUE(RowsBlank(video, 2, 21, 2));
        EXPECT_TRUE(TextAt(video, 23, 8, testing::kChatEndPrompt, 78));
      },
      keys::F(10));
  // These keys must be queued between the two checks, since they answer the search entry that F10
  // opens.
  board.fake.keys.type("sysop\r");
  board.at(
      [&] {
        const VideoMemory& video = board.fake.video();
        EXPECT_TRUE(TextAt(video, 1, 28, "[ Node Chat File Search ]", 78));
        EXPECT_TRUE(TextAt(video, 1, 65, "[ Node #6 ]", 14));
        EXPECT_TRUE(RowsBlank(video, 2, 22, 2));
        EXPECT_TRUE(TextAt(video, 23, 17, "[ Search Complete. Press Any Key To Continue ]", 78));
      },
      Key::Char(' '));
  ViewChatFile(board.fake.platform(), board.values);
  // The restart finds the file empty and goes back to the node monitor.
  EXPECT_TRUE(board.fake.keys.empty());
  // Unlike plain stepping, going through the search leaves the node reached in the selected node.
  EXPECT_EQ(board.values.selectedNode, "6");
  EXPECT_FALSE(board.fake.fileExists(board.chatPath(6)));
}

TEST(ChatFileViewer, PlusOnTheHighestNodeShowsItAgain) {
  ViewerBoard board(2);
  board.writeChat(2, ChatOf(2, 22));
  board.values.selectedNode = "2";
  board.at([] {}, Key::Char('+'));
  board.at(
      [&] {
        ExpectChatFrame(board.fake.video(), 2);
        EXPECT_TRUE(ChatRowsShow(board.fake.video(), 2, 2, 22, 20));
        // The tone has already sounded when the same page is shown again.
        EXPECT_EQ(board.fake.speaker.tones(), (std::vector<testing::ToneEvent>{{1500, 2}}));
      },
      keys::Escape);
  ViewChatFile(board.fake.platform(), board.values);
}

// No key is queued, as the viewer is expected to return without waiting for one and without
// creating the file.
TEST(ChatFileViewer, MissingChatFileReturnsAtOnce) {
  ViewerBoard board;
  board.values.selectedNode = "3";
  ViewChatFile(board.fake.platform(), board.values);
  EXPECT_FALSE(board.fake.fileExists(board.chatPath(3)));
}

}  // namespace
}  // namespace bellwort
