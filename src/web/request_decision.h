// What the web view does with a request, decided from the request alone: the Host check, the
// token check and the route. A pure function of the request's method, path, Host headers,
// cookie, bearer header and peer (with the few facts of the server it needs), so every branch
// is tested from a table; the server only carries the decision out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bellwort {

struct RequestFacts {
  std::string method;
  std::string path;                  // without the query
  std::string version;               // "HTTP/1.1", "HTTP/1.0"
  std::vector<std::string> hosts;    // every Host header, in order
  std::string authorization;         // the Authorization header, empty when none
  std::string cookie;                // the Cookie header, empty when none
  std::string peer;                  // the client's address
  std::optional<std::string> board;  // the board= argument
  bool loginsExhausted = false;      // the peer gave too many wrong tokens of late
};

struct ServerFacts {
  std::string token;                // empty: no token asked for (loopback only)
  std::vector<std::string> boards;  // the boards' names, the first the default
};

enum class Route {
  kRefuse,     // answered with status, text and headers below
  kAsset,      // the script or the style sheet at the path
  kLoginPage,  // GET /login with a token
  kLogin,      // POST /login: the form is checked with the body
  kPage,       // the node page
  kNodes,      // one board's JSON; board below
  kBoards,     // every board's state
  kEvents,     // the live event stream
  kMetrics,    // the Prometheus text
};

struct Decision {
  Route route = Route::kRefuse;
  unsigned status = 200;
  std::string contentType;  // of a refusal's text
  std::string text;         // a refusal's body
  std::vector<std::pair<std::string, std::string>> headers;
  std::size_t board = 0;    // kNodes: which board
  bool wrongToken = false;  // a token came and was wrong: counted against the peer
  std::string log;          // a line for the log, empty for none
};

// Whether a Host header value is a host name, an IPv4 address or an IPv6 address in
// brackets, with an optional port: nothing else ("127.0.0.1:80@evil", blanks, a path).
bool WellFormedHost(std::string_view host);

Decision Decide(const RequestFacts& request, const ServerFacts& server);

}  // namespace bellwort
