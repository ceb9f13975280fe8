// The command processor's built-ins, run inside this process for the real and the test
// command processor alike: CD / CHDIR change the current directory through the DOS path
// mapping, COPY copies one file's bytes and prints nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_paths.h"

namespace bellwort {

// Splits a command line at blanks and tabs.
std::vector<std::string> SplitCommandWords(std::string_view commandLine);

// Runs the line when its first word is a built-in and returns true; false otherwise.
bool RunBuiltIn(const DosPaths& paths, std::string_view commandLine);

}  // namespace bellwort
