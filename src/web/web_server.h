// The HTTP side of bellwort-web on libmicrohttpd: carries out what request_decision.h decides,
// serves the answers made once per change of a board (ready_answer.h), and keeps the live
// event streams. It runs in the caller's thread: the caller waits on pollDescriptor() and
// calls run() when it is ready or when timeoutMs() has passed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "web/board_watch.h"
#include "web/connection_budget.h"
#include "web/ready_answer.h"
#include "web/refusal_log.h"
#include "web/request_decision.h"
#include "web/request_limits.h"
#include "web/web_options.h"

struct MHD_Daemon;
struct MHD_Connection;
struct MHD_Response;

namespace bellwort {

struct ServerSettings {
  ListenAddress listen;
  std::string token;  // empty: no token asked for (loopback only)
  int maxLive = 32;
  int maxRequests = 600;
};

// One line of a Server-Sent Events stream: an event with its id and one line of data.
std::string EventMessage(std::string_view event, std::uint64_t id, std::string_view data);

class WebServer {
 public:
  // boards: each board's watch, the first the default; they outlive the server.
  WebServer(ServerSettings settings, std::vector<const BoardWatch*> boards);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Listens; an empty text, or why it cannot.
  std::string start();
  // Where it listens, with the port the system chose for port 0.
  const std::string& address() const { return address_; }

  int pollDescriptor() const;
  // Milliseconds until run() must be called even when nothing is ready; -1 for no limit.
  int timeoutMs() const;
  void run();

  // A board was read: its answers are made again when next asked for, and every live
  // stream is told what changed.
  void publish(std::size_t board, const BoardChange& change);
  // The heartbeat on every live stream: each board's reads counter and time.
  void publishHeartbeat();
  // Ends every live stream and stops listening.
  void stop();

  int liveStreams() const { return static_cast<int>(streams_.size()); }
  // The connections held at most, live streams and others; each takes a descriptor.
  int connectionLimit() const;

 private:
  friend struct ServerCallbacks;
  struct Request;
  struct Stream;
  struct Link;
  // An answer made for the boards as they are, with the library's responses of it.
  struct Ready {
    std::shared_ptr<const ReadyAnswer> answer;
    MHD_Response* plain = nullptr;
    MHD_Response* gzip = nullptr;
    void clear();
  };

  // Answers a request whose body (if any) has arrived whole; false closes the connection.
  bool answer(MHD_Connection* connection, Request& request);
  bool serveReady(MHD_Connection* connection, Request& request, Ready& ready,
                  const std::string& contentType, bool cached);
  bool openStream(MHD_Connection* connection, Request& request);
  bool login(MHD_Connection* connection, Request& request);
  Ready& nodesAnswer(std::size_t board);
  Ready& pageAnswer();
  std::string boardsJson() const;
  std::vector<const BoardView*> boards() const;
  void broadcast(std::string message);
  // The budgets' side of a connection's life.
  Link* linkOpened(MHD_Connection* connection);
  void linkClosed(Link& link);
  Link* linkOf(MHD_Connection* connection);
  void answered(MHD_Connection* connection, const Request& request);
  // A refused request or connection, in the log as the bounded log allows.
  void logRefusal(const std::string& client, std::string line);
  void streamGone(Stream& stream);

  ServerSettings settings_;
  std::vector<const BoardWatch*> boards_;
  ServerFacts facts_;
  MHD_Daemon* daemon_ = nullptr;
  std::string address_;
  std::uint64_t nextEventId_ = 1;
  std::uint64_t nextStreamId_ = 1;
  std::map<std::uint64_t, std::unique_ptr<Stream>> streams_;
  std::vector<Ready> nodes_;  // per board
  Ready page_;
  AddressWindows requests_;
  AddressWindows failedLogins_;
  ConnectionBudget budget_;
  std::map<ConnectionBudget::Id, std::unique_ptr<Link>> links_;
  ConnectionBudget::Id nextLinkId_ = 1;
  std::vector<ConnectionBudget::Id> closing_;  // to be shut down after the library's turn
  RefusalLog refusals_;
};

}  // namespace bellwort
