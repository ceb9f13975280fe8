// The running web view: the boards it follows, the HTTP server, and the one loop that waits on
// the server's sockets, each board's inotify descriptor and the stop signals, reads a board
// when a read falls due and tells the live streams what changed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "web/board_feed.h"
#include "web/web_server.h"

namespace bellwort {

struct ServiceSettings {
  ServerSettings server;
  bool allowNotify = true;  // false: every board read every second
};

class WebService {
 public:
  // The boards are open (BoardFeed::open succeeded) and stay with the service.
  WebService(ServiceSettings settings, std::vector<std::unique_ptr<BoardFeed>> boards);

  // Serves until SIGINT or SIGTERM; the exit status.
  int run();

 private:
  // Milliseconds poll may wait before something falls due.
  int waitMs() const;
  void readBoards();
  void logBoard(std::size_t board, const std::vector<std::string>& lines) const;

  ServiceSettings settings_;
  std::vector<std::unique_ptr<BoardFeed>> boards_;
  std::unique_ptr<WebServer> server_;
  BoardFeed::Clock::time_point nextHeartbeat_;
};

}  // namespace bellwort
