// BELLWORT.DRV, the drive mappings a sysop keeps beside BELLWORT.CFG so that they outlast the
// shell that set them: one "X: /host/dir" a line, or "dosbox PATH" for every drive the DOSBox
// configuration PATH mounts; blank lines and "#" comments allowed.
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
  // For a drive that a "dosbox PATH" line takes: the DOSBox configuration and the line of its
  // mount; "" and 0 for an "X: DIR" line.
  std::string dosboxConfiguration;
  int dosboxLine = 0;
};

// A line that is not a mapping, or a drive mapped twice; what() names the file and the line.
struct DriveMappingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The mappings in the text of a mapping file; fileName is used in messages and its directory
// anchors relative directories. An "X: DIR" line wins over a DOSBox mount of X:. Throws
// DriveMappingError for a bad line or a DOSBox configuration that cannot be read.
std::vector<DriveMappingLine> ParseDriveMappings(std::string_view text,
                                                 const std::string& fileName);

// The directory that a mapping line's directory, as written, stands for: "~/" taken from
// $HOME, a relative one from the directory of fileName.
std::string MappedDirectory(std::string_view written, const std::string& fileName);

// A line of a settings file without the spaces and tabs at its ends, nor a CR at its end.
std::string_view TrimLine(std::string_view line);

// The first line of text, without its LF, and text moved past it.
std::string_view TakeLine(std::string_view& text);

// Where a mapping line comes from, for messages: "line 2 of BELLWORT.DRV", or "line 7 of
// /home/sysop/.dosbox/dosbox.conf (named on line 1 of BELLWORT.DRV)".
std::string MappingOrigin(const DriveMappingLine& line);

// The mappings of the file; a file that does not exist holds none.
std::vector<DriveMappingLine> ReadDriveMappingFile(const std::string& path);

// Maps letter to directory in the file (made when missing), replacing an earlier mapping of
// the letter and keeping every other line. Written whole through a temporary file renamed over
// the old one. Throws DriveMappingError naming the path when it cannot be written.
void WriteDriveMapping(const std::string& path, char letter, const std::string& directory);

// Adds the line "dosbox CONFIGURATION" to the file (made when missing) unless it names that
// configuration already, keeping every other line; throws DriveMappingError as above.
void WriteDosBoxMappingLine(const std::string& path, const std::string& configuration);

}  // namespace bellwort
