// DOS file names on Linux: drive letters through BELLWORT_DRIVE_X, backslashes, the
// case-insensitive lookup of each component, and errno carried over to DOS error codes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/file_calls.h"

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
  // The drive map from BELLWORT_DRIVE_A .. BELLWORT_DRIVE_Z of the environment.
  static DosPaths fromEnvironment();

  void mapDrive(char letter, std::string hostDirectory);
  const DriveMap& drives() const { return drives_; }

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

  DriveMap drives_;
  FileCalls calls_;
};

}  // namespace bellwort
