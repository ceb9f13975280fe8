/*
 * Extracts drive mounts from DOSBox configurations and lists the user's configuration files.
 * ReadDosBoxMounts loads a file whole and hands the text to ParseDosBoxMounts, which follows the
 * mount commands of the autoexec section in order and returns the drives still mounted at the end.
 * A file that cannot be read or is too large ends in a DriveMappingError that names it.
 */
#include "platform/files/dosbox_mounts.h"

#include <fcntl.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/files/drive_mapping_file.h"
#include "platform/files/file_calls.h"
#include "platform/files/posix_io.h"

namespace bellwort {

namespace {

// A configuration larger than this is no DOSBox configuration.
constexpr std::size_t kLargestConfiguration = 1024 * 1024;

bool Same(std::string_view a, std::string_view b) {
  // The views need not end in a null, so the lengths are compared first and then bound the
  // comparison.
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The words of a command as DOSBox splits them: at blanks, a double-quoted part kept whole.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  // Kept apart from word being empty, so that "" in quotes still counts as a word.
  bool inWord = false;
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') {
      // The quotes themselves are dropped and need not surround the whole word: "/my games"/x
      // becomes /my games/x. An unclosed quote runs to the end of the line.
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// Takes "c" or "c:" and gives 'C'; anything else, such as "c:\", gives 0.
char DriveLetter(std::string_view word) {
  if (word.size() == 2 && word[1] == ':') word.remove_suffix(1);
  if (word.size() != 1) return 0;
  char letter = word[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

}  // namespace

std::vector<DosBoxMount> ParseDosBoxMounts(std::string_view text, const std::string& fileName) {
  // Keyed by letter, so the result comes in letter order rather than in the order of the commands.
  std::map<char, DosBoxMount> mounted;
  bool inAutoexec = false;
  int number = 0;
  while (!text.empty()) {
    // Counts from 1 and before any line is skipped, so the number matches the line in the file.
    ++number;
    std::string_view line = TrimLine(TakeLine(text));
    if (line.starts_with('[')) {
      const auto close = line.find(']');
      // Any other section header turns this off again, so mount lines outside autoexec are
      // ignored.
      inAutoexec = close != std::string_view::npos && Same(line.substr(1, close - 1), "autoexec");
      continue;
    }
    if (!inAutoexec) continue;
    if (line.starts_with('@')) line = TrimLine(line.substr(1));
    const std::vector<std::string> words = Words(line);
    if (words.empty() || !(Same(words[0], "mount") || Same(words[0], "mount.com"))) continue;

    bool unmount = false;
    std::string type = "dir";
    std::vector<std::string> operands;
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string& word = words[i];
      // A lone "-" is too short to be an option and is kept as an operand.
      if (word.size() < 2 || word[0] != '-') {
        operands.push_back(word);
        continue;
      }
      if (Same(word, "-u")) {
        unmount = true;
      } else if (Same(word, "-t") && i + 1 < words.size()) {
        type = words[++i];
      } else if ((Same(word, "-label") || Same(word, "-size") || Same(word, "-freesize") ||
                  Same(word, "-usecd")) &&
                 i + 1 < words.size()) {
        // Skips the option's value, which would otherwise pass for an operand: in "mount c -size
        // 500 /games" the directory would become 500.
        ++i;
      }
    }
    const char letter = operands.empty() ? 0 : DriveLetter(operands[0]);
    if (letter == 0 || letter == 'Z') continue;  // Z: is DOSBox's own
    if (unmount) {
      // Frees the letter, so a later mount can take it.
      mounted.erase(letter);
      continue;
    }
    if (operands.size() < 2 || !(Same(type, "dir") || Same(type, "floppy"))) continue;
    // The first mount of a letter holds until it is unmounted; a second one changes nothing.
    if (mounted.count(letter) != 0) continue;
    mounted[letter] = {letter, MappedDirectory(operands[1], fileName), number};
  }
  std::vector<DosBoxMount> mounts;
  mounts.reserve(mounted.size());
  for (auto& [letter, mount] : mounted) mounts.push_back(std::move(mount));
  return mounts;
}

std::vector<DosBoxMount> ReadDosBoxMounts(const std::string& path) {
  const UniqueFd fd = OpenDataFile(FileCalls(), path, O_RDONLY);
  if (!fd) throw DriveMappingError(path + ": cannot read: " + std::strerror(errno));
  std::string text;
  char buffer[4096];
  for (;;) {
    const Transfer got = ReadFully(fd.get(), buffer, sizeof buffer);
    if (got.error != 0) {
      throw DriveMappingError(path + ": cannot read: " + std::strerror(got.error));
    }
    text.append(buffer, got.done);
    // Checked after each block, so the text exceeds the limit by less than one buffer before
    // reading stops.
    if (text.size() > kLargestConfiguration) {
      throw DriveMappingError(path + ": larger than a DOSBox configuration can be");
    }
    // A short block is taken as the end of the file; a file of exactly 4096 bytes therefore needs
    // a second, empty read.
    if (got.done < sizeof buffer) return ParseDosBoxMounts(text, path);
  }
}

std::vector<std::string> UserDosBoxConfigurations() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  std::vector<std::string> found;
  std::error_code error;
  // A .dosbox directory that is missing or cannot be opened sets error, so the loop does not run
  // and the list is empty.
  for (std::filesystem::directory_iterator entry(std::filesystem::path(home) / ".dosbox", error),
       end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.starts_with("dosbox-") && name.ends_with(".conf") && entry->is_regular_file(error)) {
      found.push_back(entry->path().string());
    }
  }
  // Directory order is not defined; sorting gives the same list each time for the same files.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace bellwort
