// A board for the viewer tests: a test platform with caller logs under C:\PCB\CALLERn and
// chat files under C:\PCB\GEN\n.cht, the program values pointing at them, and record makers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "monitor/state/program_values.h"
#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"

namespace bellwort::testing {

// A caller log record: the text blank-padded to 62 bytes, then CR LF.
std::string LogRecord(std::string_view text);
// The text of record n of a node's generated log, distinct for every record.
std::string LogText(int node, int n);
// A log of count records made by LogText.
std::string LogOf(int node, int count);

// A chat record: five leading bytes, the name padded to 11, two bytes, the text padded
// to 58, CR LF.
std::string ChatRecord(std::string_view name, std::string_view text);
std::string ChatText(int node, int n);
std::string ChatOf(int node, int count);

// What a record of a generated file shows, for the line checks.
std::string LogLineShown(int node, int n);   // 62 characters
std::string ChatLineShown(int node, int n);  // "NAMEn: text..."

inline constexpr std::string_view kKeyLine =
    "[ F1 (HELP), + , -, ESC, F2(PRINT), F10(SEARCH), Any Key To Continue ]";
inline constexpr std::string_view kLogEndPrompt =
    "[ End Of Log Reached. F2 To Print Press Any Key To Continue ]";
inline constexpr std::string_view kChatEndPrompt =
    "[ End Of File Reached. F2 To Print Press Any Key To Continue ]";

class ViewerBoard {
 public:
  explicit ViewerBoard(int nodeCount = 5);

  void writeLog(int node, const std::string& bytes);
  void writeChat(int node, const std::string& bytes);
  std::string logPath(int node) const;  // below the test root
  std::string chatPath(int node) const;

  // Runs fn when the program next waits for a key, then gives it key.
  void at(std::function<void()> check, Key key);
  void press(Key key) { fake.keys.push(key); }

  FakePlatform fake;
  ProgramValues values;
};

// Rows first to first + count - 1 show the given node's generated log records newest first
// from record newest on, at column 5 in attribute 11.
::testing::AssertionResult LogRowsShow(const VideoMemory& video, int firstRow, int node, int newest,
                                       int count);
::testing::AssertionResult ChatRowsShow(const VideoMemory& video, int firstRow, int node,
                                        int newest, int count);
// Rows from..to are blank from column on.
::testing::AssertionResult RowsBlank(const VideoMemory& video, int from, int to, int column);

}  // namespace bellwort::testing
