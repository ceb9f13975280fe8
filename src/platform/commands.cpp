/*
 * Splits a command line into words and carries out CD, CHDIR and COPY in this process; a directory
 * change made in a child would not reach its parent. RunBuiltIn() returns true once it recognises
 * the command, even if the command fails or lacks arguments, and false for an empty line or any
 * other command. Path words go through DosPaths::resolve(), and one that gives an error is not
 * acted on.
 */
#include "platform/commands.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_io.h"

namespace bellwort {

namespace {

bool copyFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // Opening the copy would truncate the very file it is to be copied from.
  struct stat source {};
  struct stat target {};
  // Device and inode together identify a file, so links and other spellings of the same path are
  // caught too. A target that does not exist yet fails stat() and is copied to normally.
  if (::fstat(in, &source) == 0 && ::stat(to.c_str(), &target) == 0 &&
      source.st_dev == target.st_dev && source.st_ino == target.st_ino) {
    ::close(in);
    return false;
  }
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    ::close(in);
    return false;
  }
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    if (WriteFully(out, buffer, static_cast<std::size_t>(got)).done <
        static_cast<std::size_t>(got)) {
      ok = false;
      break;
    }
  }
  ::close(in);
  // Some file systems report a failed write only at close, so this result counts before the copy
  // is kept.
  if (::close(out) != 0) ok = false;
  // As DOS does, a copy cut short (a full disk, a read error) is not left behind.
  if (!ok) ::unlink(to.c_str());
  return ok;
}

}  // namespace

// Runs of blanks give no empty words, and quotes have no special meaning.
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
    // A copy, not a reference: words[0] is overwritten below while the rest is still needed.
    // CD\GAMES becomes CD and \GAMES.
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
    if (from.error == 0 && to.error == 0) copyFile(from.native, to.native);
    return true;
  }
  return false;
}

}  // namespace bellwort
