// Follows the board for the web view: reads the node status file (read-only, shared, never
// created) and the caller search list on each call, and tells which nodes changed since the
// last read. It writes no file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "monitor/nodemon/node_status_file.h"
#include "monitor/nodemon/node_status_records.h"
#include "platform/services/platform.h"
#include "web/board_view.h"

namespace bellwort {

struct BoardChange {
  bool whole = false;               // the node count, the layout or the readability changed
  std::vector<int> nodes;           // otherwise the nodes whose view changed, in order
  std::vector<std::string> events;  // what to log, one line each
  bool any() const { return whole || !nodes.empty(); }
};

class BoardWatch {
 public:
  // nodeStatusFile is configuration line 3; callerSearchList is line 8 (a line of 3
  // characters or fewer means no list, as in the monitor).
  BoardWatch(Platform& platform, std::string nodeStatusFile, std::string callerSearchList);
  ~BoardWatch();

  // Opens the node status file; 0, or 256 + the DOS error code.
  int open();
  // Reads the board; now is the time of the read in seconds since the epoch.
  BoardChange read(std::int64_t now);

  const BoardView& view() const { return view_; }
  // The name the view carries.
  void setBoardName(std::string name) { view_.board = std::move(name); }
  const std::string& nodeStatusFile() const { return nodeStatusFile_; }
  // The name as text to show: each code page 437 byte as its glyph.
  const std::string& shownFileName() const { return shownFile_; }

 private:
  // Reads the caller search list again when its file changed.
  void refreshWatchList(std::vector<std::string>& events);
  // Why the file cannot be reached under its name now, or empty when it can.
  std::string reachability() const;

  Platform& platform_;
  std::string nodeStatusFile_;
  std::string callerSearchList_;
  std::string shownFile_;
  std::string shownList_;
  std::unique_ptr<NodeStatusFile> file_;
  std::unique_ptr<NodeTable> table_;
  WatchList watchList_;
  std::string watchListStamp_;
  BoardView view_;
};

}  // namespace bellwort
