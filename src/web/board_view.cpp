#include "web/board_view.h"

#include "platform/codecs/cp437.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

// A monitor column without the blank that opens it and the blanks that fill it out; the
// blanks inside a field stay.
std::string_view ColumnText(std::string_view text) {
  // Only one blank goes at the front but every one at the end: "  AB  " becomes " AB".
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
    // The first entry that matches wins, so the order of the list decides which name is shown.
    if (MatchPrefix(0, entry, callerName) == 0) return entry;
  }
  return std::nullopt;
}

NodeView ViewOfNode(int node, const NodeStatus& status, bool withOperation,
                    const WatchList& watchList) {
  NodeView view;
  view.node = node;
  view.status = BoardText(status.statusCode);
  view.statusText = BoardText(ColumnText(status.statusText));
  view.callerText = BoardText(ColumnText(status.callerText));
  view.name = BoardText(status.callerName);
  view.city = BoardText(status.callerCity);
  if (withOperation) {
    view.operation = BoardText(status.operation);
    view.message = BoardText(status.message);
  }
  view.active = status.up;
  view.paging = status.statusCode == "P";
  if (auto entry = WatchedAs(status.callerName, watchList)) view.watchedAs = BoardText(*entry);
  return view;
}

NodeView ViewOfRecord(int node, std::string_view record, const WatchList& watchList) {
  return ViewOfNode(node, DecodeRecord53(record), false, watchList);
}

std::string LayoutName(NodeFileLayout layout) {
  return std::string(LayoutDescriptor(layout).name);
}

BoardCounts CountNodes(const BoardView& board) {
  BoardCounts counts;
  for (const NodeView& node : board.nodes) {
    if (!node.active) {
      ++counts.inactive;
    } else if (node.status.empty()) {
      ++counts.noCaller;
    } else {
      ++counts.inUse;
    }
    if (node.watchedAs) ++counts.watched;
    if (node.paging) {
      ++counts.paging;
      if (counts.pagingNode == 0) counts.pagingNode = node.node;
    }
  }
  return counts;
}

std::vector<std::string> BannerLines(const BoardView& board) {
  std::vector<std::string> lines;
  for (const NodeView& node : board.nodes) {
    if (node.paging) {
      lines.push_back(node.name + " is Paging Sysop on node: " + std::to_string(node.node));
    }
  }
  // The second pass puts every paging line ahead of the watched ones; a node that is both gives
  // two lines.
  for (const NodeView& node : board.nodes) {
    if (node.watchedAs) {
      lines.push_back(*node.watchedAs + " Found on Node: " + std::to_string(node.node));
    }
  }
  return lines;
}

}  // namespace bellwort
