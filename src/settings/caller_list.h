// The caller search list file: ten names, one per CR LF line; "." marks an empty slot.
// FINDLST is its only writer; the monitor reads it at start and after the editors.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/services/platform.h"
#include "toolkit/text_file.h"

namespace bellwort {

inline constexpr int kCallerListNames = 10;
inline constexpr const char* kEmptySlot = ".";

struct CallerList {
  std::array<std::string, kCallerListNames> names;  // names 1 to 10 at 0 to 9
  std::size_t linesRead = 0;                        // fewer than 10: the file is short
  bool complete() const { return linesRead == kCallerListNames; }
};

// The first ten lines of the file, each without its line end. Throws RuntimeFailure when the
// file cannot be opened or read; a short file comes back with linesRead below 10.
CallerList ReadCallerList(Platform& platform, std::string_view dosName);

// Writes the ten names, each followed by CR LF, through a temporary file.
WriteResult WriteCallerList(Platform& platform, std::string_view dosName,
                            const std::array<std::string, kCallerListNames>& names);

// A new list: ten empty-slot marks (30 bytes).
WriteResult CreateCallerList(Platform& platform, std::string_view dosName);

}  // namespace bellwort
