// Bytes of the text files the tests write and expect, laid out as PCBoard's programs write
// them: every line ended by CR LF.
#pragma once

#include <string>
#include <vector>

namespace bellwort::testing {

// The lines, each followed by CR LF.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// count lines that name their number: stem + "1", stem + "2", ...
inline std::string NumberedLines(const std::string& stem, int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += stem + std::to_string(i) + "\r\n";
  return bytes;
}

// The menu definition file a new menu gets: the title "Menu Title", then "Not Defined" and an
// empty command for each of the twenty keys.
inline std::string NewMenuFile() {
  std::string bytes = "Menu Title\r\n";
  for (int key = 1; key <= 20; ++key) bytes += "Not Defined\r\n\r\n";
  return bytes;
}

}  // namespace bellwort::testing
