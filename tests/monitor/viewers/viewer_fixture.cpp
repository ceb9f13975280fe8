/*
 * Builds the bytes of caller logs and chat files and the text those records show on screen from
 * the same makers, so an expected row cannot drift from the record behind it. A node number and a
 * record number fix each generated text, and the files hold records oldest first while the row
 * checks count downwards from the newest. The board ties this to a fake platform: files go below
 * its root, and checks and keys are queued before the viewer runs.
 */
#include "viewer_fixture.h"

#include <cstdio>
#include <filesystem>

namespace bellwort::testing {

namespace {

// Cuts as well as pads, so the result is exactly width bytes and every record made from it keeps
// its fixed size.
std::string Padded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string Numbered(const char* format, int node, int n) {
  char text[80];
  std::snprintf(text, sizeof text, format, node, n);
  return text;
}

}  // namespace

std::string LogRecord(std::string_view text) {
  return Padded(text, 62) + "\r\n";
}

std::string LogText(int node, int n) {
  return Numbered("(%d) record %04d  Logon by a caller, then a download", node, n);
}

std::string LogOf(int node, int count) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) bytes += LogRecord(LogText(node, n));
  return bytes;
}

std::string ChatRecord(std::string_view name, std::string_view text) {
  // 5 + 11 + 2 + 58 + 2 makes 78 bytes for each record, whatever the lengths of name and text.
  return "\x01HDR" + std::string(1, '\x02') + Padded(name, 11) + "\x03\x04" + Padded(text, 58) +
         "\r\n";
}

std::string ChatText(int node, int n) {
  return Numbered("node %d chat line %04d, what the caller typed", node, n);
}

std::string ChatOf(int node, int count) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) bytes += ChatRecord("  SYSOP", ChatText(node, n));
  return bytes;
}

std::string LogLineShown(int node, int n) {
  return Padded(LogText(node, n), 62);
}

std::string ChatLineShown(int node, int n) {
  // The records of ChatOf hold the name with blanks on both sides; the line shown has neither.
  return "SYSOP: " + Padded(ChatText(node, n), 58);
}

ViewerBoard::ViewerBoard(int nodeCount) {
  values.config.line(6) = "C:\\PCB\\CALLER";
  values.config.line(7) = "C:\\PCB\\GEN\\";
  values.nodeCount = static_cast<std::int16_t>(nodeCount);
  values.selectedNode = "1";
  // Logs lie in PCB and chat files in PCB/GEN, so making the deeper directory provides both.
  std::filesystem::create_directories(fake.root() / "PCB" / "GEN");
}

std::string ViewerBoard::logPath(int node) const {
  return "PCB/CALLER" + std::to_string(node);
}
std::string ViewerBoard::chatPath(int node) const {
  return "PCB/GEN/" + std::to_string(node) + ".cht";
}

void ViewerBoard::writeLog(int node, const std::string& bytes) {
  fake.writeFile(logPath(node), bytes);
}
void ViewerBoard::writeChat(int node, const std::string& bytes) {
  fake.writeFile(chatPath(node), bytes);
}

void ViewerBoard::at(std::function<void()> check, Key key) {
  fake.keys.push(Action(std::move(check)));
  fake.keys.push(key);
}

::testing::AssertionResult LogRowsShow(const VideoMemory& video, int firstRow, int node, int newest,
                                       int count) {
  // With firstRow 2, newest 20 and count 3, rows 2, 3 and 4 must show records 20, 19 and 18.
  for (int i = 0; i < count; ++i) {
    auto result = TextAt(video, firstRow + i, 5, LogLineShown(node, newest - i), 11);
    if (!result) return result << "\n" << ScreenDump(video);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ChatRowsShow(const VideoMemory& video, int firstRow, int node,
                                        int newest, int count) {
  for (int i = 0; i < count; ++i) {
    auto result = TextAt(video, firstRow + i, 3, ChatLineShown(node, newest - i), 11);
    if (!result) return result << "\n" << ScreenDump(video);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult RowsBlank(const VideoMemory& video, int from, int to, int column) {
  for (int row = from; row <= to; ++row) {
    // Looks at columns column to 78: from column 2 that is 77 characters. The column must be below
    // 79, and a range with from above to passes with nothing examined.
    const std::string text = video.text(row, column, 79 - column);
    if (text != std::string(static_cast<std::size_t>(79 - column), ' ')) {
      return ::testing::AssertionFailure() << "row " << row << " holds [" << text << "]\n"
                                           << ScreenDump(video);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace bellwort::testing
