// Finding the folder that holds a file to be written, one component at a time on descriptors,
// so that what is checked is what is written: no component is looked up twice by name, and a
// symbolic link is followed only when it and every link met on its way belong to the writer or
// to root, as fs.protected_symlinks would allow. Anyone else who may write a folder on the way
// (its owner included) could otherwise point a link of theirs at any file of the system and
// have root's save overwrite it.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/files/unique_fd.h"

namespace bellwort {

struct WalkedPath {
  int error = 0;        // errno of the walk; 0 when folder and name are set
  UniqueFd folder;      // an O_PATH descriptor of the folder that holds the name
  std::string where;    // that folder as a path, every link on its way resolved
  std::string name;     // the last component: no link stands there when the walk ended
  std::string link;     // the link that was not followed (error EACCES), as a path
  uid_t linkOwner = 0;  // and its owner
  bool ok() const { return error == 0; }
  bool refusedLink() const { return !link.empty(); }
};

// How each component is opened: openat2 with RESOLVE_NO_MAGICLINKS where the kernel has it,
// else openat with O_NOFOLLOW. Both refuse the links of /proc, whose text is no path.
enum class StepCall { kBest, kOpenat };

// Walks path to the folder of its last component, following the links that may be followed
// (the last component's own too, so that a link to a settings file stays a link and its
// target is written). A last component that is missing is fine: the file is new.
WalkedPath WalkToFile(const std::string& path, StepCall how = StepCall::kBest);

// Whether a link of that owner may be followed by this process.
bool MayFollowLinkOf(uid_t owner);

}  // namespace bellwort
