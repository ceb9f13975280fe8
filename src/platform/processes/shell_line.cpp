#include "platform/processes/shell_line.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/processes/commands.h"

namespace bellwort {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> PathDirectories() {
  const char* path = std::getenv("PATH");
  std::vector<std::string> out;
  std::string current;
  for (const char* p = path ? path : "/usr/bin:/bin";; ++p) {
    if (*p == ':' || *p == '\0') {
      out.push_back(current.empty() ? "." : current);
      current.clear();
      if (*p == '\0') break;
    } else {
      current.push_back(*p);
    }
  }
  return out;
}

bool PlainCharacter(char c) {
  if (std::isalnum(static_cast<unsigned char>(c)) != 0) return true;
  switch (c) {
    case '/':
    case '.':
    case '_':
    case '-':
    case '+':
    case ':':
    case '=':
    case ',':
    case '@':
    case '%': return true;
    default: return false;
  }
}

std::string QuotedWord(std::string_view word) {
  if (std::all_of(word.begin(), word.end(), PlainCharacter)) return std::string(word);
  std::string quoted = "'";
  for (char c : word) {
    // A quote of its own is closed around and put in double quotes: a backslash outside
    // quotes is a DOS path character to the command processor, never an escape.
    if (c == '\'') {
      quoted += "'\"'\"'";
    } else {
      quoted.push_back(c);
    }
  }
  return quoted + "'";
}

// A path for the shell, quoted when it holds anything but plain characters.
std::string ShellWord(const std::string& word) {
  bool plain = !word.empty();
  for (char c : word) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '_' ||
          c == '-' || c == '+')) {
      plain = false;
    }
  }
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted.push_back(c);
    }
  }
  return quoted + "'";
}

}  // namespace

std::string FindOnPathIgnoringCase(const std::string& word) {
  if (word.empty() || word.find('/') != std::string::npos) return {};
  const std::vector<std::string> directories = PathDirectories();
  for (const std::string& directory : directories) {
    if (IsExecutableFile(directory + "/" + word)) return {};
  }
  for (const std::string& directory : directories) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) continue;
    std::string found;
    while (dirent* entry = ::readdir(dir)) {
      if (::strcasecmp(entry->d_name, word.c_str()) == 0 &&
          IsExecutableFile(directory + "/" + entry->d_name)) {
        found = directory + "/" + entry->d_name;
        break;
      }
    }
    ::closedir(dir);
    if (!found.empty()) return found;
  }
  return {};
}

std::string QuoteTypedWords(std::string_view typed) {
  std::string out;
  std::size_t position = 0;
  while (position < typed.size()) {
    if (typed[position] == ' ') {
      out.push_back(' ');
      ++position;
      continue;
    }
    const std::size_t end = std::min(typed.find(' ', position), typed.size());
    out += QuotedWord(typed.substr(position, end - position));
    position = end;
  }
  return out;
}

std::string KeepBackslashes(std::string_view line) {
  // Inside single quotes a backslash is taken as it stands; inside quotes of one kind a
  // quote of the other kind is an ordinary character.
  std::string out;
  char quote = 0;
  for (char c : line) {
    if (c == '\'' || c == '"') {
      if (quote == 0) {
        quote = c;
      } else if (quote == c) {
        quote = 0;
      }
    }
    if (c == '\\' && quote != '\'') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string DefaultShellLine(const CommandLine& line) {
  const std::string& text = line.text();
  std::string quoted;
  std::size_t position = 0;
  for (const CommandLine::Part& part : line.typedParts()) {
    quoted += text.substr(position, part.offset - position);
    quoted += QuoteTypedWords(std::string_view(text).substr(part.offset, part.length));
    position = part.offset + part.length;
  }
  quoted += text.substr(position);
  const std::vector<std::string> words = SplitCommandWords(quoted);
  if (!words.empty()) {
    if (const std::string found = FindOnPathIgnoringCase(words[0]); !found.empty()) {
      const std::size_t start = quoted.find(words[0]);
      quoted.replace(start, words[0].size(), ShellWord(found));
    }
  }
  return KeepBackslashes(quoted);
}

}  // namespace bellwort
