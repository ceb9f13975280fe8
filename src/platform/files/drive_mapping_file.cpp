/*
 * Turns the text of a mapping file into drive letters with directories, and edits that text in
 * place when a mapping is added or changed. Reading goes from the whole file in memory, through
 * trimmed lines, to two lists that are joined at the end, so that the order of the lines doesn't
 * decide which mapping of a drive wins. The writers don't parse the mappings: they copy the old
 * text, change or add one line and hand the result to ReplaceFile. Nothing is kept between calls,
 * and the lines are views into the caller's text, which has to outlive them.
 */
#include "platform/files/drive_mapping_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/files/dosbox_mounts.h"
#include "platform/files/file_calls.h"
#include "platform/files/file_replace.h"
#include "platform/files/posix_io.h"

namespace bellwort {

namespace {

// Goes in only when the file is missing, not when it is empty; the leading "#" makes
// ParseDriveMappings skip it.
constexpr const char* kHeader =
    "# Bellwort drive mappings: one \"X: /host/dir\" a line, or \"dosbox PATH\" for the drives\n"
    "# a DOSBox configuration mounts; BELLWORT_DRIVE_X overrides a line.\n";
// Lower case, because DosBoxLinePath folds only the line's letters before it compares.
constexpr std::string_view kDosBoxWord = "dosbox";

// Gives 0 for anything but an ASCII letter, whatever the locale, so 0 can stand for "no drive".
char UpperLetter(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c >= 'A' && c <= 'Z' ? c : 0;
}

}  // namespace

// The home directory goes in first, so that its result, when absolute, skips the second step. With
// HOME=/home/ann, "~/c" gives /home/ann/c; "../c" named in /srv/bbs/BELLWORT.DRV gives /srv/c. The
// ".." is resolved on the text alone, without looking at the disk.
std::string MappedDirectory(std::string_view written, const std::string& fileName) {
  std::string directory(written);
  if (directory == "~" || directory.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') directory = home + directory.substr(1);
  }
  if (!directory.empty() && directory[0] != '/') {
    // A fileName without a folder has an empty parent, and the directory then stays relative to
    // the process's current one.
    const std::filesystem::path base = std::filesystem::path(fileName).parent_path();
    if (!base.empty()) directory = (base / directory).lexically_normal().string();
  }
  return directory;
}

namespace {

// The letter of a mapping line ("C:" followed by a blank or the directory), if it is one.
std::optional<char> MappingLetter(std::string_view line) {
  // Callers pass a trimmed line, so a third character means that something follows the colon; a
  // bare "C:" is no mapping.
  if (line.size() < 3 || line[1] != ':') return std::nullopt;
  const char letter = UpperLetter(line[0]);
  if (letter == 0) return std::nullopt;
  return letter;
}

// Twenty-six mappings with their comments fit many times over.
constexpr std::size_t kLongestDriveMappingFile = 1 << 20;

// The configuration a "dosbox PATH" line names, as written (quotes dropped), if it is one.
std::optional<std::string_view> DosBoxLinePath(std::string_view line) {
  // The line must be longer than the word, which also keeps the indexing here and in the loop
  // below within bounds. A bare "dosbox" is refused here and ends as a bad line in
  // ParseDriveMappings.
  if (line.size() <= kDosBoxWord.size() ||
      (line[kDosBoxWord.size()] != ' ' && line[kDosBoxWord.size()] != '\t')) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < kDosBoxWord.size(); ++i) {
    // Setting this bit folds ASCII capitals: 'D' is 0x44 and becomes 0x64, 'd'.
    if ((line[i] | 0x20) != kDosBoxWord[i]) return std::nullopt;
  }
  std::string_view path = TrimLine(line.substr(kDosBoxWord.size()));
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
    path = path.substr(1, path.size() - 2);
  }
  return path;
}

std::string ReadAll(const std::string& path, bool& missing) {
  missing = false;
  const UniqueFd fd = OpenDataFile(FileCalls(), path, O_RDONLY, 0, DataFileKind::kRegular);
  if (!fd) {
    // Only a file that doesn't exist counts as missing. Any other failure throws, so that a writer
    // never takes an unreadable file for an empty one and replaces it.
    if (errno == ENOENT) {
      missing = true;
      return {};
    }
    throw DriveMappingError(path + ": cannot read: " + std::strerror(errno));
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const Transfer got = ReadFully(fd.get(), buffer, sizeof buffer);
    if (got.error != 0)
      throw DriveMappingError(path + ": cannot read: " + std::strerror(got.error));
    text.append(buffer, got.done);
    // A short read marks the end. A file of exactly 8192 bytes takes a third read, which brings
    // nothing.
    if (got.done < sizeof buffer) return text;
    if (text.size() > kLongestDriveMappingFile) {
      throw DriveMappingError(path + ": cannot read: it is longer than " +
                              std::to_string(kLongestDriveMappingFile) +
                              " bytes, far more than a line for each drive");
    }
  }
}

}  // namespace

std::vector<DriveMappingLine> ParseDriveMappings(std::string_view text,
                                                 const std::string& fileName) {
  // A DOS editor ends the file with Ctrl-Z.
  if (const auto end = text.find('\x1a'); end != std::string_view::npos) text = text.substr(0, end);
  std::vector<DriveMappingLine> mappings;
  // Held back until the last line is read, since an "X:" line may stand below the "dosbox" line
  // and still has to win.
  std::vector<DriveMappingLine> mounted;  // by the DOSBox configurations, first line first
  int dosboxLine = 0;
  int number = 0;
  while (!text.empty()) {
    // Counted before blank lines and comments are skipped, so that messages give the line an
    // editor shows.
    ++number;
    const std::string_view line = TrimLine(TakeLine(text));
    if (line.empty() || line[0] == '#') continue;
    const std::string where = fileName + " line " + std::to_string(number) + ": ";
    if (const std::optional<std::string_view> configuration = DosBoxLinePath(line)) {
      if (dosboxLine != 0) {
        throw DriveMappingError(where + "a DOSBox configuration is named already on line " +
                                std::to_string(dosboxLine) + "; keep one of the two");
      }
      dosboxLine = number;
      const std::string path = MappedDirectory(*configuration, fileName);
      std::vector<DosBoxMount> mounts;
      try {
        mounts = ReadDosBoxMounts(path);
      } catch (const DriveMappingError& error) {
        throw DriveMappingError(where + "the DOSBox configuration " + error.what());
      }
      for (const DosBoxMount& mount : mounts) {
        mounted.push_back({mount.letter, mount.directory, number, path, mount.lineNumber});
      }
      continue;
    }
    const std::optional<char> letter = MappingLetter(line);
    const std::string_view directory = letter ? TrimLine(line.substr(2)) : std::string_view();
    if (!letter || directory.empty()) {
      throw DriveMappingError(where + "\"" + std::string(line) +
                              "\" is not a drive mapping; write a drive letter, a colon and "
                              "the directory, as \"C: /srv/pcboard\", or \"dosbox\" and a "
                              "DOSBox configuration (# starts a comment)");
    }
    // Holds only "X:" lines at this point, so a drive that DOSBox mounts as well is no duplicate.
    for (const DriveMappingLine& earlier : mappings) {
      if (earlier.letter == *letter) {
        throw DriveMappingError(where + "drive " + std::string(1, *letter) +
                                ": is mapped already on line " +
                                std::to_string(earlier.lineNumber) + "; keep one of the two");
      }
    }
    mappings.push_back({*letter, MappedDirectory(directory, fileName), number, "", 0});
  }
  // A drive's own line is the sysop's word for it over what DOSBox mounts.
  for (DriveMappingLine& mount : mounted) {
    // The empty configuration tells an "X:" line from a mount appended earlier in this loop. With
    // C: written out and C and D mounted, C's mount is dropped and D's is added.
    const bool own = std::any_of(mappings.begin(), mappings.end(), [&](const auto& mapping) {
      return mapping.letter == mount.letter && mapping.dosboxConfiguration.empty();
    });
    if (!own) mappings.push_back(std::move(mount));
  }
  return mappings;
}

// Without an LF the rest is the line and text becomes empty, which ends the callers' loops.
// "A\nB\n" gives "A", then "B", and no empty third line.
std::string_view TakeLine(std::string_view& text) {
  const auto end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return line;
}

std::string_view TrimLine(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
    line.remove_suffix(1);
  }
  return line;
}

std::string MappingOrigin(const DriveMappingLine& line) {
  std::string own = "line " + std::to_string(line.lineNumber) + " of " + kDriveMappingFileName;
  if (line.dosboxConfiguration.empty()) return own;
  return "line " + std::to_string(line.dosboxLine) + " of " + line.dosboxConfiguration +
         " (named on " + own + ")";
}

std::vector<DriveMappingLine> ReadDriveMappingFile(const std::string& path) {
  bool missing = false;
  const std::string text = ReadAll(path, missing);
  return missing ? std::vector<DriveMappingLine>{} : ParseDriveMappings(text, path);
}

void WriteDriveMapping(const std::string& path, char letter, const std::string& directory) {
  letter = UpperLetter(letter);
  bool missing = false;
  const std::string old = ReadAll(path, missing);
  std::string text = missing ? kHeader : std::string();
  bool replaced = false;
  std::string_view rest = old;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::string_view trimmed = TrimLine(line);
    // A line that is no mapping yields nullopt, which equals no letter, so it's kept; "c: /x"
    // matches C.
    if (!trimmed.empty() && trimmed[0] != '#' && MappingLetter(trimmed) == letter) {
      // Further lines for the same letter are dropped, as ParseDriveMappings would refuse the file
      // with two. Setting C to /new turns "C: /a", "# x", "c: /b" into "C: /new", "# x".
      if (replaced) continue;
      text += std::string(1, letter) + ": " + directory + "\n";
      replaced = true;
    } else {
      // The untrimmed line is copied, so its indentation and CR stay; a last line without an LF
      // gains one.
      text += std::string(line) + "\n";
    }
  }
  if (!replaced) text += std::string(1, letter) + ": " + directory + "\n";

  // ContentOf keeps a view of text, not a copy, so text must live until the replace is done.
  const ReplaceOutcome outcome = ReplaceFile(FileCalls(), path, ContentOf(text));
  if (!outcome.ok()) {
    // A refused link carries just EACCES as its error, which wouldn't tell the sysop which link or
    // whose.
    const std::string why = outcome.refusal == Refusal::kForeignLink ? RefusedLinkText(outcome)
                                                                     : std::strerror(outcome.error);
    throw DriveMappingError("cannot write " + path + ": " + why);
  }
}

}  // namespace bellwort

namespace bellwort {

void WriteDosBoxMappingLine(const std::string& path, const std::string& configuration) {
  bool missing = false;
  std::string text = ReadAll(path, missing);
  if (missing) text = kHeader;
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::optional<std::string_view> named = DosBoxLinePath(TrimLine(rest.substr(0, end)));
    // Compared as resolved paths, so "~/x.conf" and its absolute form count as the same, and the
    // file is left unwritten.
    if (named && MappedDirectory(*named, path) == MappedDirectory(configuration, path)) return;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  // Without this the new line would be joined to an unfinished last one. Text may change only now,
  // after the loop, because rest is a view into it.
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += std::string(kDosBoxWord) + " " + configuration + "\n";
  const ReplaceOutcome outcome = ReplaceFile(FileCalls(), path, ContentOf(text));
  if (!outcome.ok()) {
    throw DriveMappingError("cannot write " + path + ": " + std::strerror(outcome.error));
  }
}

}  // namespace bellwort
