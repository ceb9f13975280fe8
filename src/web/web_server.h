// The HTTP side of bellwort-web on libmicrohttpd: the routes, the token check, the bounds on
// requests, and the live event streams. It runs in the caller's thread: the caller waits on
// pollDescriptor() and calls run() when it is ready or when timeoutMs() has passed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "web/board_watch.h"
#include "web/request_limits.h"
#include "web/web_options.h"

struct MHD_Daemon;
struct MHD_Connection;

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
  WebServer(ServerSettings settings, const BoardWatch& board);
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

  // Tells every live stream what changed on the board; called after every read.
  void publish(const BoardChange& change);
  // The reads counter and time on every live stream (and a sign of life for proxies).
  void publishReads();
  // Ends every live stream and stops listening.
  void stop();

  int liveStreams() const { return static_cast<int>(streams_.size()); }

 private:
  friend struct ServerCallbacks;
  struct Request;
  struct Stream;

  // Answers a request whose body (if any) has arrived whole; false closes the connection.
  bool answer(MHD_Connection* connection, Request& request);
  bool openStream(MHD_Connection* connection, Request& request);
  bool login(MHD_Connection* connection, Request& request);
  bool authorized(MHD_Connection* connection) const;
  void broadcast(std::string message);
  void streamGone(Stream& stream);

  ServerSettings settings_;
  const BoardWatch& board_;
  MHD_Daemon* daemon_ = nullptr;
  std::string address_;
  std::uint64_t nextEventId_ = 1;
  std::uint64_t nextStreamId_ = 1;
  std::map<std::uint64_t, std::unique_ptr<Stream>> streams_;
  std::shared_ptr<const std::string> boardMessage_;  // the whole board for a new stream
  AddressWindows requests_;
  AddressWindows failedLogins_;
};

}  // namespace bellwort
