// The Linux command processor, chosen by BELLWORT_COMSPEC, and the shell of the DOS shell key.
#pragma once

#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/files/dos_paths.h"
#include "platform/processes/command_processor_setting.h"
#include "platform/services/services.h"

namespace bellwort {

// The shell of the DOS shell key: SHELL's program when it is one, else /bin/sh.
std::string InteractiveShell(std::string_view setting);

// What the settings chose for running command lines.
struct CommandSettings {
  ComspecSetting comspec;         // BELLWORT_COMSPEC
  std::string shell = "/bin/sh";  // SHELL, as InteractiveShell chose it
};

// Built-ins in process; KEYLOOM, SETWELL and FINDLST run from siblingDirectory; the rest
// through the command processor the settings chose. What DOS wrote to its standard output in
// DOSBox without a window is shown on screen (the descriptor the children write to).
std::unique_ptr<CommandProcessor> MakeCommandProcessor(Display& display, const DosPaths& paths,
                                                       std::string siblingDirectory,
                                                       CommandSettings settings = {},
                                                       int screen = STDOUT_FILENO);

}  // namespace bellwort
