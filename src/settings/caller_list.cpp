/*
 * Moves the ten caller names between a fixed array and a text file, with position in the array
 * standing for line number in the file.
 */
#include "settings/caller_list.h"

#include <vector>

namespace bellwort {

CallerList ReadCallerList(Platform& platform, std::string_view dosName) {
  const std::vector<std::string> lines = ReadTextLines(platform, dosName, kCallerListNames);
  CallerList list;
  list.linesRead = lines.size();
  // Names that a short file doesn't reach stay empty strings, not the empty-slot mark, so
  // linesRead has to be checked.
  for (std::size_t i = 0; i < lines.size(); ++i) list.names[i] = lines[i];
  return list;
}

WriteResult WriteCallerList(Platform& platform, std::string_view dosName,
                            const std::array<std::string, kCallerListNames>& names) {
  return WriteTextLines(platform, dosName, std::vector<std::string>(names.begin(), names.end()));
}

WriteResult CreateCallerList(Platform& platform, std::string_view dosName) {
  std::array<std::string, kCallerListNames> names;
  names.fill(kEmptySlot);
  return WriteCallerList(platform, dosName, names);
}

}  // namespace bellwort
