// Bytes of the text files the tests write and expect, laid out as PCBoard's programs write
// them: every line ended by CR LF.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace bellwort::testing {

// Every byte of the file at path; nothing when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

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

// Text files whose first line never ends, each put at a path: a reader must refuse every one
// at once, with its memory bounded.
struct EndlessText {
  const char* what;
  std::function<void(const std::filesystem::path&)> plant;
};

inline std::vector<EndlessText> EndlessTexts() {
  return {
      {"a link to /dev/zero",
       [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); }},
      {"one line of 3 MiB",
       [](const std::filesystem::path& at) {
         std::ofstream(at, std::ios::binary) << "C:\\" << std::string(3 << 20, 'x') << "\r\n";
       }},
      {"a sparse file of 64 GiB",
       [](const std::filesystem::path& at) {
         std::ofstream(at, std::ios::binary).close();
         std::filesystem::resize_file(at, std::uintmax_t{64} << 30);
       }},
  };
}

}  // namespace bellwort::testing
