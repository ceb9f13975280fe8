// Finding a program on PATH; see program_search.h.
#include "platform/processes/program_search.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace bellwort {

namespace {

// Applies only when PATH is unset; an empty PATH yields "." instead.
constexpr char kDefaultPath[] = "/usr/bin:/bin";

}  // namespace

// The regular-file test matters because directories can pass the X_OK check too. stat follows
// symbolic links, so a link to a program counts.
bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> PathDirectories(const char* path) {
  const std::string text = path != nullptr ? path : kDefaultPath;
  std::vector<std::string> directories;
  std::size_t from = 0;
  for (;;) {
    const std::size_t colon = text.find(':', from);
    // At the last entry colon is npos, and the huge count is clipped to the end of the text.
    // "/bin::/opt" gives "/bin", "." and "/opt"; a trailing colon adds a final ".".
    const std::string directory = text.substr(from, colon - from);
    directories.push_back(directory.empty() ? "." : directory);
    if (colon == std::string::npos) return directories;
    from = colon + 1;
  }
}

std::string FindProgram(const std::string& name) {
  if (name.empty()) return {};
  // As execvp, a path is tried as it stands: starting it tells why it cannot run.
  if (name.find('/') != std::string::npos) return name;
  for (const std::string& directory : PathDirectories(std::getenv("PATH"))) {
    std::string candidate = directory + "/" + name;
    // A match that cannot be executed is passed over and the search goes on in later directories.
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

std::string FindOnPathIgnoringCase(const std::string& word) {
  if (word.empty() || word.find('/') != std::string::npos || !FindProgram(word).empty()) return {};
  for (const std::string& directory : PathDirectories(std::getenv("PATH"))) {
    DIR* dir = ::opendir(directory.c_str());
    // Directories that cannot be opened are skipped.
    if (dir == nullptr) continue;
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
      if (::strcasecmp(entry->d_name, word.c_str()) == 0 &&
          IsExecutableFile(directory + "/" + entry->d_name)) {
        found = directory + "/" + entry->d_name;
        // Leaves only the inner loop, so that closedir still runs. Among several matching names in
        // one directory, the first executable one readdir delivers is taken, in its on-disk
        // spelling.
        break;
      }
    }
    ::closedir(dir);
    if (!found.empty()) return found;
  }
  return {};
}

}  // namespace bellwort
