// What the web view shows of the board: each node as the node monitor shows it (status text
// and caller text, the inactive nodes told apart), with the fields behind the texts, the
// paging and watched-caller marks, and the reads counter and time. Every text is UTF-8,
// each code page 437 byte turned into the glyph the PC drew for it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/nodemon/node_status_records.h"

namespace bellwort {

struct NodeView {
  int node = 0;
  std::string status;      // the status code as stored, trailing blanks removed
  std::string statusText;  // as the monitor shows it, without the blanks around it
  std::string callerText;  // NAME (CITY) as the monitor shows it, cut where it cuts it
  std::string name;
  std::string city;
  std::optional<std::string> operation;  // PCBoard 15.x files only
  std::optional<std::string> message;    // 15.x: a broadcast message to the node
  bool active = false;
  bool paging = false;
  std::optional<std::string> watchedAs;  // the caller search list name the caller matched

  friend bool operator==(const NodeView&, const NodeView&) = default;
};

struct BoardView {
  std::string board;   // the board's name, as --board gave it
  std::string layout;  // "53-byte" or "15.x"
  std::uint64_t reads = 0;
  std::uint64_t failedReads = 0;  // reads that found the node status file unreadable
  std::int64_t readAt = 0;        // seconds since the epoch of the last read
  std::int64_t changedAt = 0;     // seconds since the epoch of the last read that changed a node
  std::string error;              // why the node status file cannot be read now; empty when it can
  std::vector<NodeView> nodes;
};

// How many nodes are in each state of the node list, and what the alerts would say.
struct BoardCounts {
  int inUse = 0;       // running, with a caller on
  int noCaller = 0;    // running, nobody on
  int inactive = 0;    // not running
  int watched = 0;     // callers of the caller search list on
  int pagingNode = 0;  // the first node paging the sysop; 0 for none
  int paging = 0;      // nodes paging the sysop
};
BoardCounts CountNodes(const BoardView& board);

// The lines of the alert banner: each node paging the sysop, then each watched caller on,
// in the words of the node monitor's status line.
std::vector<std::string> BannerLines(const BoardView& board);

// The names the callers are compared with; an entry of the file as read.
using WatchList = std::vector<std::string>;

// Bytes of the board in code page 437 as UTF-8 glyphs (never a control character).
std::string BoardText(std::string_view cp437);

// One node as the view shows it; withOperation for the layouts that record one (15.x).
NodeView ViewOfNode(int node, const NodeStatus& status, bool withOperation,
                    const WatchList& watchList);

// One 53-byte node status record as the view shows it.
NodeView ViewOfRecord(int node, std::string_view record, const WatchList& watchList);

// The name of a layout as the JSON gives it: "53-byte" or "15.x".
std::string LayoutName(NodeFileLayout layout);

// The caller search list name that a caller name matches the way the node monitor compares
// them, or none; a node without a caller matches nothing.
std::optional<std::string> WatchedAs(std::string_view callerName, const WatchList& watchList);

}  // namespace bellwort
