/*
 * Turns DOS names into host paths and back, over one drive map. The map comes from the mapping
 * file with the drive settings laid over it, through load and reload, or from mapDrive. resolve
 * walks a name component by component against the real directories, while dosName looks for the
 * mapped directory that surrounds a host path. Drives that resolve could not use are noted in
 * problems_, and mappingAdvice later words those notes against the map as it then stands.
 */
#include "platform/files/dos_paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/files/drive_mapping_file.h"

namespace bellwort {

namespace {

// lstat does not follow links, so a symbolic link whose target is gone still counts as an existing
// name.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of directory whose name equals component ignoring case, or component itself.
std::string MatchComponent(const std::string& directory, const std::string& component) {
  const std::string base = directory.empty() ? "." : directory;
  // The exact spelling wins, so where both "readme" and "README" exist each can still be reached.
  if (Exists(base + "/" + component)) return component;
  DIR* dir = ::opendir(base.c_str());
  // A directory that cannot be listed leaves the spelling alone; the caller's own call on the path
  // then reports the errno.
  if (dir == nullptr) return component;
  std::string found = component;
  while (dirent* entry = ::readdir(dir)) {
    // When several entries differ in case alone, the first that readdir returns is taken, and that
    // order is not defined.
    if (::strcasecmp(entry->d_name, component.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// Empty parts are dropped, so "/A//B/" gives "A" and "B". "." and ".." stay as ordinary
// components.
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

}  // namespace

std::string AbsoluteHostPath(std::string path) {
  // An empty path stays empty, which reload relies on to tell that there is no mapping file.
  if (path.empty() || path[0] == '/') return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // "." and ".." are folded by text alone, without following links. If the current directory
  // cannot be had, the path comes back as given.
  return error ? path : absolute.lexically_normal().string();
}

// A drive set as a relative directory means the directory it named at start.
DosPaths::DosPaths(DriveMap drives) : drives_(std::move(drives)) {
  for (auto& [letter, directory] : drives_) directory = AbsoluteHostPath(std::move(directory));
}

DosPaths DosPaths::fromEnvironment(DriveMap driveSettings) {
  return load(kDriveMappingFileName, std::move(driveSettings));
}

DosPaths DosPaths::load(const std::string& mappingFile, DriveMap driveSettings) {
  DosPaths paths;
  paths.mappingFile_ = AbsoluteHostPath(mappingFile);
  paths.driveSettings_ = std::move(driveSettings);
  // At start there is no earlier map to keep, so the message that reload would return becomes an
  // exception.
  if (const std::string error = paths.reload(); !error.empty()) throw DriveMappingError(error);
  return paths;
}

// Builds the new map and its origins in local variables and stores them at the very end, so each
// early return with a message leaves drives_ and origins_ untouched.
std::string DosPaths::reload() {
  if (mappingFile_.empty()) return "";  // a map made by mapDrive alone
  std::vector<DriveMappingLine> lines;
  try {
    lines = ReadDriveMappingFile(mappingFile_);
  } catch (const DriveMappingError& error) {
    return error.what();
  }
  DriveMap drives;
  std::map<char, std::string> origins;
  for (const DriveMappingLine& line : lines) {
    // A later line for the same letter replaces an earlier one, in the map and in the origins
    // alike.
    drives[line.letter] = line.directory;
    origins[line.letter] = MappingOrigin(line);
  }
  // The settings win, so one run can point a drive elsewhere without editing the file.
  for (const auto& [letter, directory] : driveSettings_) {
    drives[letter] = directory;
    origins[letter] = std::string("BELLWORT_DRIVE_") + letter;
  }
  // DOSBox itself stops at a mount of a missing directory; so does the mapping taken from it,
  // where the sysop can see which line of which file to mend.
  for (const DriveMappingLine& line : lines) {
    // Checks a DOSBox line while it still decides its drive: if a setting or a later line took the
    // letter over, the origins differ and the missing directory no longer matters. Lines not taken
    // from DOSBox pass here, and resolve notes their missing directories on use.
    if (line.dosboxConfiguration.empty() || origins[line.letter] != MappingOrigin(line)) continue;
    struct stat info {};
    if (::stat(line.directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      return line.dosboxConfiguration + " line " + std::to_string(line.dosboxLine) +
             ": DOSBox mounts " + std::string(1, line.letter) + ": as " + line.directory +
             ", which is not a directory (line " + std::to_string(line.lineNumber) + " of " +
             mappingFile_ + " takes this configuration's mounts; a \"" +
             std::string(1, line.letter) + ": DIR\" line there maps the drive instead)";
    }
  }
  // Drives added by mapDrive go too, unless the file or the settings name them.
  drives_.clear();
  for (auto& [letter, directory] : drives) drives_[letter] = AbsoluteHostPath(directory);
  origins_ = std::move(origins);
  return "";
}

void DosPaths::mapDrive(char letter, std::string hostDirectory) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  drives_[letter] = AbsoluteHostPath(std::move(hostDirectory));
  // The old origin no longer describes this mapping; kept, it would make mappingAdvice send the
  // sysop to the wrong line.
  origins_.erase(letter);
}

// The letter must be upper case, as the keys are; unlike mapDrive, this does not fold it.
std::string DosPaths::origin(char letter) const {
  const auto found = origins_.find(letter);
  return found == origins_.end() ? "" : found->second;
}

// Keeps one note for each letter and kind, so resolving many names on a bad drive does not
// lengthen the list. It is const because resolve is, hence the mutable problems_.
void DosPaths::noteProblem(char letter, bool mapped) const {
  for (const Problem& problem : problems_) {
    if (problem.letter == letter && problem.mapped == mapped) return;
  }
  problems_.push_back({letter, mapped});
}

std::vector<std::string> DosPaths::mappingAdvice() const {
  std::vector<std::string> lines;
  // A note of an unmapped drive is passed over once the drive has a mapping, and a note of a
  // missing directory once the drive has none.
  for (const Problem& problem : problems_) {
    const std::string drive = std::string(1, problem.letter) + ":";
    const std::string variable = std::string("BELLWORT_DRIVE_") + problem.letter;
    const auto mapping = drives_.find(problem.letter);
    if (problem.mapped && mapping != drives_.end()) {
      const std::string where = origin(problem.letter);
      lines.push_back("drive " + drive + " is mapped to " + mapping->second +
                      ", which is not a directory (" +
                      (where.empty() ? "set " + variable : "check " + where) + ")");
    } else if (!problem.mapped && mapping == drives_.end()) {
      lines.push_back("drive " + drive + " is not mapped (set " + variable + " or add \"" + drive +
                      " DIR\" to " + kDriveMappingFileName + ")");
    }
  }
  return lines;
}

// With C: on /srv/dos, which holds Data, "c:\data\new.txt" starts from "/srv/dos", grows to
// "/srv/dos/Data" and ends as "/srv/dos/Data/new.txt", the missing last part as typed.
ResolvedPath DosPaths::resolve(std::string_view name) const {
  std::string path(name);
  // DOS ignores blanks at the end of a name ("C:\USERNET.DAT " opens C:\USERNET.DAT); a
  // native name keeps them.
  const bool dosName = path.find('\\') != std::string::npos || (path.size() >= 2 && path[1] == ':');
  if (dosName) {
    while (!path.empty() && path.back() == ' ') path.pop_back();
  }
  if (path.empty()) return {"", dos_error::kFileNotFound};
  // Must be read before the loop below, after which "\X" and the native "/X" look the same.
  const bool dosRoot = path[0] == '\\';  // "\X" is the root of the current drive
  for (char& c : path) {
    if (c == '\\') c = '/';
  }

  std::string native;  // built component by component
  bool relative = false;
  const bool hasDrive = path.size() >= 2 && path[1] == ':' &&
                        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (hasDrive) {
    char letter = path[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    const auto drive = drives_.find(letter);
    if (drive == drives_.end()) {
      noteProblem(letter, false);
      return {"", dos_error::kInvalidDrive};
    }
    native = drive->second;
    struct stat info {};
    // The missing directory is noted but is no error here: the path is still built, and the
    // caller's call on it fails with its own errno.
    if (::stat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) noteProblem(letter, true);
    path.erase(0, 2);  // C:NAME is taken from the drive's root too: DOS's per-drive
                       // current directories have no counterpart here
  } else if (dosRoot) {
    // Empty when the current directory lies on no mapped drive, and "\X" then means "/X" on the
    // host.
    native = currentDriveRoot();
  } else {
    relative = path[0] != '/';
  }
  while (!native.empty() && native.back() == '/') native.pop_back();

  bool first = true;
  for (const std::string& component : SplitComponents(path)) {
    if (first && relative) {
      // Joined without a slash, so that a relative name stays relative.
      native = MatchComponent("", component);
    } else {
      // An empty native path means the host root here, but MatchComponent takes "" for the current
      // directory, so "/" is passed instead.
      native = native + "/" + MatchComponent(native.empty() ? "/" : native, component);
    }
    first = false;
  }
  // "C:\" with C: mapped to "/" gets here empty, since the trailing slash was trimmed above.
  if (native.empty()) native = relative ? "." : "/";
  return {native, 0};
}

namespace {

// The real path of a host path, or "" when it cannot be had.
std::string RealPath(const std::string& path) {
  // Given a null buffer, realpath allocates the result, which must be freed here. It fails for a
  // path that does not exist.
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return "";
  std::string result = real;
  std::free(real);
  return result;
}

bool Inside(const std::string& path, const std::string& root) {
  // The slash test keeps "/srv/dos2" out of "/srv/dos". The root needs its own case because its
  // slash is already part of the prefix.
  return path == root || (path.rfind(root, 0) == 0 && (root == "/" || path[root.size()] == '/'));
}

}  // namespace

// Both sides are compared as real paths, so links do not hide a match. With C: on /srv and D: on
// /srv/dos, "/srv/dos/A" gives "D:\A".
std::string DosPaths::dosName(const std::string& hostPath) const {
  const std::string path = RealPath(hostPath);
  if (path.empty()) return "";
  std::string bestRoot;
  char bestLetter = 0;
  for (const auto& [letter, directory] : drives_) {
    const std::string root = RealPath(directory);
    if (root.empty() || !Inside(path, root)) continue;
    // Drives come in letter order and a tie does not replace, so of two letters on one directory
    // the first is used.
    if (bestLetter == 0 || root.size() > bestRoot.size()) {
      bestRoot = root;
      bestLetter = letter;
    }
  }
  if (bestLetter == 0) return "";
  std::string rest = bestRoot == "/" ? path : path.substr(bestRoot.size());
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  if (rest.empty()) rest = "\\";
  return std::string(1, bestLetter) + ":" + rest;
}

std::string DosPaths::currentDriveRoot() const {
  char buffer[4096];
  // getcwd gives a path free of links, so the mapped directories are resolved before they are
  // compared with it.
  if (::getcwd(buffer, sizeof buffer) == nullptr) return "";
  const std::string cwd = buffer;
  std::string best;
  for (const auto& [letter, directory] : drives_) {
    char* real = ::realpath(directory.c_str(), nullptr);
    if (real == nullptr) continue;
    std::string root = real;
    std::free(real);
    const bool inside =
        cwd == root || (cwd.rfind(root, 0) == 0 && (root == "/" || cwd[root.size()] == '/'));
    if (inside && root.size() > best.size()) best = root;
  }
  return best;
}

int DosPaths::errorFromErrno(int error, const std::string& nativePath) {
  switch (error) {
    // ENOENT does not tell which part is missing, but DOS has separate codes for file and path, so
    // the parent is looked up: "/srv/x" checks "/srv", "/x" checks "/" and "x" checks ".".
    case ENOENT: {
      const auto slash = nativePath.find_last_of('/');
      const std::string directory =
          slash == std::string::npos ? "." : (slash == 0 ? "/" : nativePath.substr(0, slash));
      struct stat info {};
      const bool directoryExists = ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
      return directoryExists ? dos_error::kFileNotFound : dos_error::kPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dos_error::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return dos_error::kAccessDenied;
    case EMFILE:
    case ENFILE: return dos_error::kTooManyOpenFiles;
    case EBADF: return dos_error::kInvalidHandle;
    case ENOSPC:
    case EDQUOT: return dos_error::kWriteFault;
    case EIO: return dos_error::kReadFault;
    default: return dos_error::kGeneralFailure;
  }
}

}  // namespace bellwort
