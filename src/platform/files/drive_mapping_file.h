// BELLWORT.DRV, the drive mappings a sysop keeps beside BELLWORT.CFG so that they outlast the
// shell that set them: one "X: /host/dir" a line, blank lines and "#" comments allowed.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bellwort {

inline constexpr const char* kDriveMappingFileName = "BELLWORT.DRV";

struct DriveMappingLine {
  char letter;            // upper case
  std::string directory;  // as written, "~/" expanded, relative ones taken from the file's own
  int lineNumber;         // from 1
};

// A line that is not a mapping, or a drive mapped twice; what() names the file and the line.
struct DriveMappingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The mappings in the text of a mapping file; fileName is used in messages and its directory
// anchors relative directories. Throws DriveMappingError for a bad line.
std::vector<DriveMappingLine> ParseDriveMappings(std::string_view text,
                                                 const std::string& fileName);

// The directory that a mapping line's directory, as written, stands for: "~/" taken from
// $HOME, a relative one from the directory of fileName.
std::string MappedDirectory(std::string_view written, const std::string& fileName);

// The mappings of the file; a file that does not exist holds none.
std::vector<DriveMappingLine> ReadDriveMappingFile(const std::string& path);

// Maps letter to directory in the file (made when missing), replacing an earlier mapping of
// the letter and keeping every other line. Written whole through a temporary file renamed over
// the old one. Throws DriveMappingError naming the path when it cannot be written.
void WriteDriveMapping(const std::string& path, char letter, const std::string& directory);

}  // namespace bellwort
