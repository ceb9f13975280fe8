// The Linux command processor, chosen by BELLWORT_COMSPEC, and the shell of the DOS shell key.
#pragma once

#include <unistd.h>

#include <memory>
#include <string>

#include "platform/files/dos_paths.h"
#include "platform/services/services.h"

namespace bellwort {

// The shell of the DOS shell key: $SHELL when it names a program, else /bin/sh.
std::string InteractiveShell();

// Built-ins in process; KEYLOOM, SETWELL and FINDLST run from siblingDirectory; the rest
// through the command processor of BELLWORT_COMSPEC (read now; std::invalid_argument when it
// cannot work). What DOS wrote to its standard output in DOSBox without a window is shown on
// screen (the descriptor the children write to).
std::unique_ptr<CommandProcessor> MakeCommandProcessor(Display& display, const DosPaths& paths,
                                                       std::string siblingDirectory,
                                                       int screen = STDOUT_FILENO);

}  // namespace bellwort
