#include "web/board_view.h"

#include "monitor/nodemon/node_status_file.h"
#include "platform/cp437.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

// A monitor column without the blank that opens it and the blanks that fill it out; the
// blanks inside a field stay.
std::string_view ColumnText(std::string_view text) {
  if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string BoardText(std::string_view cp437) {
  std::string text;
  text.reserve(cp437.size());
  for (char c : cp437) text += Cp437GlyphUtf8(static_cast<std::uint8_t>(c));
  return text;
}

std::optional<std::string> WatchedAs(std::string_view callerName, const WatchList& watchList) {
  if (callerName.empty()) return std::nullopt;
  for (const std::string& entry : watchList) {
    if (MatchPrefix(0, entry, callerName) == 0) return entry;
  }
  return std::nullopt;
}

NodeView ViewOfRecord(int node, std::string_view record, const WatchList& watchList) {
  NodeView view;
  view.node = node;
  const std::string status = StatusCode(record);
  const std::string name = CallerName(record);
  view.status = BoardText(status);
  view.statusText = BoardText(ColumnText(StatusText(record)));
  view.callerText = BoardText(ColumnText(CallerText(record)));
  view.name = BoardText(name);
  view.city = BoardText(CallerCity(record));
  view.active = !NodeActiveField(record).empty();
  view.paging = status == "P";
  if (auto entry = WatchedAs(name, watchList)) view.watchedAs = BoardText(*entry);
  return view;
}

std::vector<std::string> BannerLines(const BoardView& board) {
  std::vector<std::string> lines;
  for (const NodeView& node : board.nodes) {
    if (node.paging) {
      lines.push_back(node.name + " is Paging Sysop on node: " + std::to_string(node.node));
    }
  }
  for (const NodeView& node : board.nodes) {
    if (node.watchedAs) {
      lines.push_back(*node.watchedAs + " Found on Node: " + std::to_string(node.node));
    }
  }
  return lines;
}

}  // namespace bellwort
