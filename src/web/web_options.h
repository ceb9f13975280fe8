// The command line of bellwort-web: where it listens, the token file, the limits, and the
// text of --help.
#pragma once

#include <sys/socket.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bellwort {

struct ListenAddress {
  sockaddr_storage address{};
  socklen_t length = 0;
  std::string text;  // as typed, e.g. 127.0.0.1:8080 or [::1]:8080
  bool loopback() const;
};

// ADDRESS:PORT with an IPv4 address, an IPv6 address in brackets or "localhost"; PORT 0 asks
// for any free port.
std::optional<ListenAddress> ParseListenAddress(const std::string& text);

// Whether a request's Host header names this machine by a loopback name: localhost,
// 127.x.x.x or [::1], with or without a port. A server without a token answers no other, so
// a web page whose own name was made to point at 127.0.0.1 cannot read the board.
bool LoopbackHost(std::string_view host);

// The address of a socket as text (IPv4 dotted, IPv6 in brackets) with its port.
std::string SocketAddressText(const sockaddr* address, bool withPort);

struct BoardOption {
  std::string name;       // 1 to 32 letters, digits or - . _
  std::string directory;  // holds the board's BELLWORT.CFG and BELLWORT.DRV
};

// The name a board has without --board.
inline constexpr const char* kDefaultBoardName = "main";

struct WebOptions {
  std::vector<BoardOption> boards;  // empty: the current directory is the one board
  std::string listen = "127.0.0.1:8080";
  std::string tokenFile;
  int maxLive = 32;        // live event streams held at once
  int maxRequests = 600;   // requests per minute from one address
  bool noInotify = false;  // read every second instead of on each change
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  WebOptions options;
  std::string error;  // set when the command line is wrong
};

ParsedOptions ParseWebOptions(const std::vector<std::string>& arguments);

// The whole text of --help.
extern const char* const kWebHelp;

}  // namespace bellwort
