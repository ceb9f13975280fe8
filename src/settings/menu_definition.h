// The menu definition file of the sysop menu: a title line, then for each of the twenty keys
// (F1 to F10, then ALT F1 to ALT F10) a definition text line and a command line line, 41
// CR LF lines in all. KEYLOOM is its only writer; the monitor reads it each time its sysop
// menu opens.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/services/platform.h"
#include "toolkit/text_file.h"

namespace bellwort {

inline constexpr int kMenuKeys = 20;             // keys 1-10 are F1-F10, 11-20 ALT F1-ALT F10
inline constexpr int kMenuDefinitionLines = 41;  // the title and two lines per key

struct MenuEntry {
  std::string definition;  // the words shown beside the key
  std::string command;     // handed to the command processor; empty runs nothing
  friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

struct MenuDefinition {
  std::string title;
  std::array<MenuEntry, kMenuKeys> entries;  // keys 1 to 20 at 0 to 19
  std::size_t linesRead = 0;                 // fewer than 41: the file is short

  bool complete() const { return linesRead == kMenuDefinitionLines; }
  // Keys are numbered 1 to 20.
  const MenuEntry& entry(int key) const { return entries.at(static_cast<std::size_t>(key - 1)); }
  MenuEntry& entry(int key) { return entries.at(static_cast<std::size_t>(key - 1)); }
};

// The first 41 lines of the file, each without its line end. Throws RuntimeFailure when the
// file cannot be opened or read; a short file comes back with linesRead below 41 and the
// fields it did not reach empty.
MenuDefinition ReadMenuDefinition(Platform& platform, std::string_view dosName);

// Writes the title and the twenty entries (41 lines, each followed by CR LF) through a
// temporary file, so a failed write leaves the old file as it was.
WriteResult WriteMenuDefinition(Platform& platform, std::string_view dosName,
                                const MenuDefinition& menu);

// The content of a new file: "Menu Title", and "Not Defined" with an empty command line for
// every key.
MenuDefinition DefaultMenuDefinition();

// Writes a new file with the default content (312 bytes).
WriteResult CreateMenuDefinition(Platform& platform, std::string_view dosName);

}  // namespace bellwort
