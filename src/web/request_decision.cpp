/*
 * Works out from a request's facts which route to carry out or which refusal to send. Decide makes
 * its checks in a fixed order and the first that fails ends it: Host, then assets and the login,
 * the path, the method, the limit on wrong tokens, the token, the board name. Assets and /login
 * come before the token check so that a browser without a token can still load the login page. The
 * small helpers build the Decision; status, text and headers matter when its route is kRefuse,
 * which redirects use as well.
 */
#include "web/request_decision.h"

#include "web/access_token.h"
#include "web/web_assets.h"
#include "web/web_options.h"

namespace bellwort {

namespace {

constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kFailedLoginWait = "600";

Decision Refuse(unsigned status, std::string text, const char* contentType = kText) {
  Decision decision;
  decision.status = status;
  decision.contentType = contentType;
  decision.text = std::move(text);
  return decision;
}

Decision Refuse(unsigned status, std::string text,
                std::vector<std::pair<std::string, std::string>> headers,
                const char* contentType = kText) {
  Decision decision = Refuse(status, std::move(text), contentType);
  decision.headers = std::move(headers);
  return decision;
}

// 303 makes the browser fetch the location with GET, even after a POST.
Decision Redirect(std::string location) {
  return Refuse(303, "", {{"Location", std::move(location)}});
}

Decision Take(Route route) {
  Decision decision;
  decision.route = route;
  return decision;
}

bool HostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

// Either carrier is enough: a wrong bearer token does not stop a right cookie from being accepted.
// An empty server token lets every request through, and HostRefusal then limits the Host to
// loopback names.
bool Authorized(const RequestFacts& request, const ServerFacts& server) {
  if (server.token.empty()) return true;
  if (auto bearer = BearerToken(request.authorization)) {
    if (SameToken(*bearer, server.token)) return true;
  }
  if (auto cookie = CookieValue(request.cookie, kTokenCookie)) {
    if (SameToken(*cookie, server.token)) return true;
  }
  return false;
}

// An Authorization header counts whatever its scheme; a cookie counts only under the token's own
// name.
bool Presented(const RequestFacts& request) {
  return !request.authorization.empty() || CookieValue(request.cookie, kTokenCookie).has_value();
}

// The Host header as HTTP/1.1 wants it: exactly one, well formed; HTTP/1.0 may send none.
std::optional<Decision> HostRefusal(const RequestFacts& request, const ServerFacts& server) {
  if (request.hosts.size() > 1) return Refuse(400, "A request may name one Host only.\n");
  if (request.hosts.empty()) {
    if (request.version == "HTTP/1.0") return std::nullopt;
    return Refuse(400, "An HTTP/1.1 request must name its Host.\n");
  }
  const std::string& host = request.hosts.front();
  if (!WellFormedHost(host)) return Refuse(400, "The Host header is not a host name.\n");
  if (server.token.empty() && !LoopbackHost(host)) {
    Decision refused = Refuse(
        403,
        "Without a token bellwort-web answers only requests for 127.0.0.1, localhost or [::1];\n"
        "to serve another host name, start it with --token-file.\n");
    refused.log = "without a token only this machine's names are served";
    return refused;
  }
  return std::nullopt;
}

}  // namespace

bool WellFormedHost(std::string_view host) {
  std::string_view name = host;
  std::string_view port;
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    // At least two characters must stand between the brackets: "[::]" has close at 3 and passes,
    // "[:]" has it at 2.
    if (close == std::string_view::npos || close < 3) return false;
    for (char c : host.substr(1, close - 1)) {
      const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      if (!hex && c != ':' && c != '.') return false;
    }
    const std::string_view rest = host.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return false;
    if (!rest.empty()) port = rest.substr(1);
    if (!rest.empty() && port.empty()) return false;
  } else {
    // The first colon splits, so in "a:1:2" the port is "1:2" and fails the digit check below.
    const std::size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
      name = host.substr(0, colon);
      port = host.substr(colon + 1);
      if (port.empty()) return false;
    }
    if (name.empty() || name.size() > 253) return false;
    for (char c : name) {
      if (!HostCharacter(c)) return false;
    }
  }
  if (port.size() > 5) return false;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

Decision Decide(const RequestFacts& request, const ServerFacts& server) {
  if (auto refused = HostRefusal(request, server)) return *refused;
  const std::string& path = request.path;
  const std::string& method = request.method;
  const bool get = method == "GET" || method == "HEAD";
  const auto refuseMethod = [](const char* allowed) {
    return Refuse(405, "Method not allowed.\n", {{"Allow", allowed}});
  };

  if (FindWebAsset(path)) return get ? Take(Route::kAsset) : refuseMethod("GET, HEAD");
  if (path == "/login") {
    if (method == "POST") return server.token.empty() ? Redirect("/") : Take(Route::kLogin);
    if (!get) return refuseMethod("GET, HEAD, POST");
    return server.token.empty() ? Redirect("/") : Take(Route::kLoginPage);
  }
  struct Known {
    const char* path;
    Route route;
  };
  static constexpr Known kRoutes[] = {{"/", Route::kPage},
                                      {"/api/nodes", Route::kNodes},
                                      {"/api/boards", Route::kBoards},
                                      {"/events", Route::kEvents},
                                      {"/metrics", Route::kMetrics}};
  const Known* known = nullptr;
  for (const Known& candidate : kRoutes) {
    if (path == candidate.path) known = &candidate;
  }
  if (known == nullptr) return Refuse(404, "Not found.\n");
  const bool events = known->route == Route::kEvents;
  if (events ? method != "GET" : !get) return refuseMethod(events ? "GET" : "GET, HEAD");
  // This comes before the token check, so even the right token is refused until the limit lifts,
  // and guessing cannot go on meanwhile.
  if (request.loginsExhausted) {
    return Refuse(429, "Too many wrong tokens from this address.\n",
                  {{"Retry-After", kFailedLoginWait}});
  }
  if (!Authorized(request, server)) {
    // A browser opening the page is sent to the login; the other routes, read by scripts, answer
    // 401 with JSON.
    Decision refused = known->route == Route::kPage
                           ? Redirect("/login")
                           : Refuse(401, "{\"error\":\"an access token is needed\"}",
                                    {{"WWW-Authenticate", "Bearer realm=\"bellwort\""}}, kJson);
    // A request with no token at all is not held against the peer, so opening the page before
    // logging in costs nothing.
    refused.wrongToken = Presented(request);
    return refused;
  }
  Decision decision = Take(known->route);
  // Without a board argument the index stays 0, the first board.
  if (known->route == Route::kNodes && request.board) {
    std::size_t index = 0;
    while (index < server.boards.size() && server.boards[index] != *request.board) ++index;
    // When a token is set, only a request that brought it gets this far, so the 404 tells others
    // nothing about board names.
    if (index == server.boards.size()) {
      return Refuse(404, "{\"error\":\"no board of that name\"}", kJson);
    }
    decision.board = index;
  }
  return decision;
}

}  // namespace bellwort
