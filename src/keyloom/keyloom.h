// KEYLOOM, the menu definition editor: edits the title and the twenty keys of one menu
// definition file, ten F keys on one page and ten ALT keys on another, each page showing
// either the definition texts or the command lines; creates the file when there is none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/platform.h"

namespace bellwort {

// The name and version the editor's own screens show, also printed by --version.
inline constexpr const char* kKeyloomVersion = "KEYLOOM v1.1";

// The file name a command tail gives: leading blanks removed and a to z in capitals; none
// when that leaves two characters or fewer.
std::optional<std::string> MenuFileFromCommandTail(std::string_view commandTail);

// Runs the editor on the file the command tail names and returns the exit status: 0 when it
// ended through its closing screens, 1 after the command-line error screen or when it
// stopped on a file it could not read or write.
int RunKeyloom(Platform& platform, std::string_view commandTail);

}  // namespace bellwort
