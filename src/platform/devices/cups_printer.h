// A CUPS queue as the printer: one raw job per printout, named after it. Every call to the
// scheduler goes over a connection of the printer's own whose waits give up after a few
// seconds of silence, so a hung or unreachable server reads as a printer that is not ready
// instead of holding the program. A job is created held (job-hold-until=indefinite) and
// released only once the scheduler has confirmed its last byte, so it prints whole or not at
// all; a job the server does not take whole is cancelled, at the next contact when the server
// cannot be told at once, and stays held until then.
#pragma once

#include <memory>
#include <string>

#include "platform/devices/cups_library.h"
#include "platform/services/services.h"

namespace bellwort {

// The queue of that name; an empty name is the default destination.
std::unique_ptr<Printer> MakeCupsPrinter(const CupsLibrary& cups, std::string queue);

// True when the scheduler answers with a default destination.
bool HasDefaultCupsDestination(const CupsLibrary& cups);

}  // namespace bellwort
