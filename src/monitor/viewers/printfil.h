// PRINTFIL: sends a file to the printer device in blocks of 256 bytes and reports the
// printing status: 0 when the whole file went out, otherwise the error number of the failing
// open, read or write (19 + the critical error code for a device error), or of the printer's
// refusal of the printout at its end. The printout's name is given to the printer before.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/services/platform.h"

namespace bellwort {

inline constexpr std::size_t kPrintBlockBytes = 256;

std::int16_t PRINTFIL(Platform& platform, std::string_view fileName);

}  // namespace bellwort
