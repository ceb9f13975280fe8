// The drives a DOSBox configuration mounts: every "mount X DIR" of its [autoexec], read the
// way DOSBox reads it (quotes, options such as -t dir, -u taking a drive back), so that the
// board's own DOSBox set-up can be Bellwort's drive mapping too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bellwort {

struct DosBoxMount {
  char letter;            // upper case
  std::string directory;  // "~/" expanded, a relative one taken from the file's own directory
  int lineNumber;         // of the mount in the configuration, from 1
};

// The directory mounts in force at the end of the [autoexec] of a configuration's text, in
// letter order; fileName anchors relative directories. Images (IMGMOUNT), CD-ROMs (-t cdrom,
// -t iso), overlays and drives taken back with -u are left out; a second mount of a drive
// still mounted fails in DOSBox, so the first stands.
std::vector<DosBoxMount> ParseDosBoxMounts(std::string_view text, const std::string& fileName);

// The same for the file; throws DriveMappingError naming it when it cannot be read.
std::vector<DosBoxMount> ReadDosBoxMounts(const std::string& path);

// The user's own DOSBox configurations, ~/.dosbox/dosbox-*.conf, in name order.
std::vector<std::string> UserDosBoxConfigurations();

}  // namespace bellwort
