/*
 * Converts a menu between its flat list of lines and a title with key entries. Reading and writing
 * must keep the same order, definition before command, because a line's position alone tells which
 * key and field it belongs to.
 */
#include "settings/menu_definition.h"

#include <vector>

namespace bellwort {

MenuDefinition ReadMenuDefinition(Platform& platform, std::string_view dosName) {
  const std::vector<std::string> lines = ReadTextLines(platform, dosName, kMenuDefinitionLines);
  MenuDefinition menu;
  menu.linesRead = lines.size();
  if (!lines.empty()) menu.title = lines[0];
  for (std::size_t line = 1; line < lines.size(); ++line) {
    MenuEntry& entry = menu.entries[(line - 1) / 2];
    (line % 2 == 1 ? entry.definition : entry.command) = lines[line];
  }
  return menu;
}

WriteResult WriteMenuDefinition(Platform& platform, std::string_view dosName,
                                const MenuDefinition& menu) {
  std::vector<std::string> lines;
  lines.reserve(kMenuDefinitionLines);
  lines.push_back(menu.title);
  for (const MenuEntry& entry : menu.entries) {
    lines.push_back(entry.definition);
    lines.push_back(entry.command);
  }
  return WriteTextLines(platform, dosName, lines);
}

MenuDefinition DefaultMenuDefinition() {
  MenuDefinition menu;
  menu.title = "Menu Title";
  for (MenuEntry& entry : menu.entries) entry.definition = "Not Defined";
  // Makes complete() true for a menu that was never read.
  menu.linesRead = kMenuDefinitionLines;
  return menu;
}

WriteResult CreateMenuDefinition(Platform& platform, std::string_view dosName) {
  return WriteMenuDefinition(platform, dosName, DefaultMenuDefinition());
}

}  // namespace bellwort
