// DOS file names on Linux: drive letters through BELLWORT.DRV and BELLWORT_DRIVE_X,
// backslashes, the case-insensitive lookup of each component, and errno carried over to DOS
// error codes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_calls.h"

namespace bellwort {

namespace dos_error {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kWriteFault = 29;
inline constexpr int kReadFault = 30;
inline constexpr int kGeneralFailure = 31;
}  // namespace dos_error

struct ResolvedPath {
  std::string native;  // the Linux path, valid when error is 0
  int error = 0;       // DOS error code when the name cannot be mapped
};

// A host path taken against the current directory now, so that a CD made later through the
// command processor does not move what it names.
std::string AbsoluteHostPath(std::string path);

class DosPaths {
 public:
  // Drive letters (upper case) to host directories.
  using DriveMap = std::map<char, std::string>;

  explicit DosPaths(DriveMap drives = {});
  // The drive map of BELLWORT.DRV in the current directory with the drives of the
  // BELLWORT_DRIVE_A .. BELLWORT_DRIVE_Z settings over it. Throws DriveMappingError for a bad
  // line.
  static DosPaths fromEnvironment(DriveMap driveSettings);
  // The same with the mapping file at mappingFile.
  static DosPaths load(const std::string& mappingFile, DriveMap driveSettings = {});

  void mapDrive(char letter, std::string hostDirectory);
  // Every mapped drive with its host directory (absolute), in letter order.
  const DriveMap& drives() const { return drives_; }
  // Where a drive's mapping was set, for messages: "BELLWORT_DRIVE_C", "line 2 of
  // BELLWORT.DRV"; empty for a drive mapped by mapDrive or not at all.
  std::string origin(char letter) const;
  // The mapping file read at start (absolute), empty when none was looked for.
  const std::string& mappingFile() const { return mappingFile_; }
  // Reads the mapping file again, after an editor changed the file, with the drive settings
  // over it (a map not made by load is left alone). On a bad file the map stays as it was and
  // the message is returned; "" on success.
  std::string reload();

  // The DOS name of a host path on a mapped drive ("C:\\BELLWORT" for the directory mapped
  // as C: with BELLWORT below it; the innermost mapping wins), or "" when it lies on none.
  std::string dosName(const std::string& hostPath) const;

  // One line for each drive that a name resolved so far could not be used on, telling the
  // sysop how to map it: 'drive D: is not mapped (set BELLWORT_DRIVE_D or add "D: DIR" to
  // BELLWORT.DRV)', or the mapping whose directory is missing.
  std::vector<std::string> mappingAdvice() const;

  // Maps a DOS or native name. Existing components are matched case-insensitively when the
  // exact name is missing; a missing last component keeps its spelling (so it can be created).
  ResolvedPath resolve(std::string_view name) const;

  // The DOS error code for an errno of a call on the given native path.
  static int errorFromErrno(int error, const std::string& nativePath);

  // The calls through which files named here are opened and replaced.
  const FileCalls& calls() const { return calls_; }
  FileCalls& calls() { return calls_; }

 private:
  // The mapped directory that holds the current directory (the longest such), else "".
  std::string currentDriveRoot() const;

  void noteProblem(char letter, bool mapped) const;

  DriveMap drives_;
  FileCalls calls_;
  std::map<char, std::string> origins_;
  std::string mappingFile_;
  DriveMap driveSettings_;  // the BELLWORT_DRIVE_ settings, over the file
  struct Problem {
    char letter;
    bool mapped;  // mapped to a directory that is missing, else not mapped at all
  };
  mutable std::vector<Problem> problems_;  // in the order first met
};

}  // namespace bellwort
