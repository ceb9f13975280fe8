// The frame every program's main() shares: the command tail as the command processor would
// hand it over, and the run on the Linux terminal whose failures end as a message on stderr.
#pragma once

#include <functional>
#include <string>

#include "platform/program/linux_platform.h"
#include "platform/services/platform.h"

namespace bellwort {

// The arguments after the program name, joined by single blanks.
std::string CommandTail(int argc, char** argv);

// Opens the terminal (argv0 locates the editors) with the devices the program uses (the
// editors only ring the bell: no tone device, printer or their libraries), runs the program
// on it and gives the terminal back before any message is printed. A failure prints
// "<name>: <what>" and returns 1.
int RunOnTerminal(const char* name, const char* argv0, const std::function<int(Platform&)>& program,
                  DeviceUse use = DeviceUse::kBellOnly);

}  // namespace bellwort
