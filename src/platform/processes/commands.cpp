#include "platform/processes/commands.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_replace.h"

namespace bellwort {

std::vector<std::string> SplitCommandWords(std::string_view commandLine) {
  std::vector<std::string> words;
  std::string current;
  for (char c : commandLine) {
    if (c == ' ' || c == '\t') {
      if (!current.empty()) words.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) words.push_back(current);
  return words;
}

bool RunBuiltIn(const DosPaths& paths, std::string_view commandLine) {
  std::vector<std::string> words = SplitCommandWords(commandLine);
  if (words.empty()) return false;
  // DOS takes CD\ and CD.. without a blank.
  for (const char* name : {"CHDIR", "CD"}) {
    const std::size_t length = std::string_view(name).size();
    const std::string first = words[0];
    if (first.size() > length && ::strncasecmp(first.c_str(), name, length) == 0 &&
        (first[length] == '\\' || first[length] == '.' || first[length] == '/')) {
      words[0] = first.substr(0, length);
      words.insert(words.begin() + 1, first.substr(length));
      break;
    }
  }
  const std::string& first = words[0];
  if (::strcasecmp(first.c_str(), "CD") == 0 || ::strcasecmp(first.c_str(), "CHDIR") == 0) {
    if (words.size() < 2) return true;
    const ResolvedPath target = paths.resolve(words[1]);
    if (target.error == 0) {
      if (::chdir(target.native.c_str()) != 0) {
        // DOS says "Invalid directory" and goes on; so does this.
      }
    }
    return true;
  }
  if (::strcasecmp(first.c_str(), "COPY") == 0) {
    if (words.size() < 3) return true;
    const ResolvedPath from = paths.resolve(words[1]);
    const ResolvedPath to = paths.resolve(words[2]);
    if (from.error == 0 && to.error == 0) CopyFile(paths.calls(), from.native, to.native);
    return true;
  }
  return false;
}

}  // namespace bellwort
