// Every branch of the decision: the Host header, the token (bearer, cookie, none, wrong), the
// routes and their methods, the board asked for, and an address that gave too many wrong
// tokens; with and without a token on the server.
#include "web/request_decision.h"

#include <gtest/gtest.h>

namespace bellwort {
namespace {

// The token itself ends in equals signs, so the cookie case passes only if the cookie's value runs
// on past the first one after its name.
constexpr const char* kToken = "Zm9vYmFyLXRva2VuLWZvci10ZXN0cw==";

// One request and the decision expected for it. The last three members have defaults and are given
// by position, so a case that sets the board must also write out the header and wrongToken before
// it, as the second board does with "", false, 1.
struct Case {
  const char* what;
  bool withToken;  // the server asks for kToken
  RequestFacts request;
  Route route;
  unsigned status;          // of a refusal, or 200
  // Left empty, no header is checked at all; it does not mean that the answer carries none.
  const char* header = "";  // a header the answer must carry, "Name: value"
  // Compared in every case. It is true only where a token was offered and did not fit: a request
  // without a token, or with only some other cookie, is refused with false, and so is not held
  // against its address.
  bool wrongToken = false;
  // The index into the server's list of boards, so main is 0 and second is 1. Refusals are
  // expected to leave it at 0, also when the board asked for is unknown.
  std::size_t board = 0;
};

// The plain request that the cases start from. Its default Host is a loopback one, which a server
// without a token accepts, so a case about routes or boards is not refused for its Host. The hosts
// are a list so that a case can send none or two.
RequestFacts Get(std::string path, std::vector<std::string> hosts = {"127.0.0.1:8080"}) {
  RequestFacts facts;
  facts.method = "GET";
  facts.path = std::move(path);
  facts.version = "HTTP/1.1";
  facts.hosts = std::move(hosts);
  facts.peer = "127.0.0.1";
  return facts;
}

// Takes the facts by value and gives back the changed copy, so a case can be written as one
// expression. The change is a plain function pointer, so the lambdas can't capture; they can still
// use kToken because it has static storage.
RequestFacts With(RequestFacts facts, void (*change)(RequestFacts&)) {
  change(facts);
  return facts;
}

// The table also fixes the order of the checks. On a server with a token, a missing or malformed
// Host gives 400 even though the request has no token either, so the Host is judged before the
// token. A well-formed foreign name is refused with 403 only when the server has no token; with
// one, the right token is enough.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // The Host header.
      {"a loopback name", false, Get("/api/nodes", {"localhost"}), Route::kNodes, 200},
      {"an IPv6 loopback", false, Get("/api/nodes", {"[::1]:80"}), Route::kNodes, 200},
      {"a foreign name without a token", false, Get("/api/nodes", {"attacker.example:80"}),
       Route::kRefuse, 403},
      {"a foreign name for an asset", false, Get("/app.js", {"attacker.example"}), Route::kRefuse,
       403},
      {"a foreign name with a token", true,
       With(Get("/api/nodes", {"bbs.example.org"}),
            [](RequestFacts& f) { f.authorization = std::string("Bearer ") + kToken; }),
       Route::kNodes, 200},
      {"HTTP/1.1 without a Host", false, Get("/api/nodes", {}), Route::kRefuse, 400},
      {"HTTP/1.1 without a Host, with a token", true, Get("/api/nodes", {}), Route::kRefuse, 400},
      {"HTTP/1.0 without a Host", false,
       With(Get("/api/nodes", {}), [](RequestFacts& f) { f.version = "HTTP/1.0"; }), Route::kNodes,
       200},
      {"a second Host", false, Get("/api/nodes", {"127.0.0.1", "127.0.0.1"}), Route::kRefuse, 400},
      {"a userinfo in the Host", false, Get("/api/nodes", {"127.0.0.1:80@evil"}), Route::kRefuse,
       400},
      {"a userinfo in the Host, with a token", true, Get("/", {"127.0.0.1:80@evil"}),
       Route::kRefuse, 400},
      // Routes and methods.
      {"the page", false, Get("/"), Route::kPage, 200},
      {"the script", false, Get("/app.js"), Route::kAsset, 200},
      {"the boards", false, Get("/api/boards"), Route::kBoards, 200},
      {"the metrics", false, Get("/metrics"), Route::kMetrics, 200},
      {"the live stream", false, Get("/events"), Route::kEvents, 200},
      {"HEAD of the nodes", false,
       With(Get("/api/nodes"), [](RequestFacts& f) { f.method = "HEAD"; }), Route::kNodes, 200},
      {"an unknown path", false, Get("/nope"), Route::kRefuse, 404},
      {"a path that begins alike", false, Get("/api/nodes/1"), Route::kRefuse, 404},
      {"POST of the nodes", false,
       With(Get("/api/nodes"), [](RequestFacts& f) { f.method = "POST"; }), Route::kRefuse, 405,
       "Allow: GET, HEAD"},
      {"HEAD of the stream", false,
       With(Get("/events"), [](RequestFacts& f) { f.method = "HEAD"; }), Route::kRefuse, 405,
       "Allow: GET"},
      {"DELETE of the page", false, With(Get("/"), [](RequestFacts& f) { f.method = "DELETE"; }),
       Route::kRefuse, 405},
      {"POST of the script", false,
       With(Get("/app.css"), [](RequestFacts& f) { f.method = "POST"; }), Route::kRefuse, 405},
      {"the login without a token", false, Get("/login"), Route::kRefuse, 303, "Location: /"},
      {"a login form without a token", false,
       With(Get("/login"), [](RequestFacts& f) { f.method = "POST"; }), Route::kRefuse, 303,
       "Location: /"},
      {"the login page", true, Get("/login"), Route::kLoginPage, 200},
      {"the login form", true, With(Get("/login"), [](RequestFacts& f) { f.method = "POST"; }),
       Route::kLogin, 200},
      {"PUT of the login", true, With(Get("/login"), [](RequestFacts& f) { f.method = "PUT"; }),
       Route::kRefuse, 405, "Allow: GET, HEAD, POST"},
      // Boards.
      {"the second board", false,
       With(Get("/api/nodes"), [](RequestFacts& f) { f.board = "second"; }), Route::kNodes, 200, "",
       false, 1},
      {"the first board by name", false,
       With(Get("/api/nodes"), [](RequestFacts& f) { f.board = "main"; }), Route::kNodes, 200},
      {"an unknown board", false,
       With(Get("/api/nodes"), [](RequestFacts& f) { f.board = "MAIN"; }), Route::kRefuse, 404},
      {"an empty board name", false, With(Get("/api/nodes"), [](RequestFacts& f) { f.board = ""; }),
       Route::kRefuse, 404},
      // The token.
      {"no token: the page sends to the login", true, Get("/"), Route::kRefuse, 303,
       "Location: /login"},
      {"no token: the nodes", true, Get("/api/nodes"), Route::kRefuse, 401,
       "WWW-Authenticate: Bearer realm=\"bellwort\""},
      {"no token: the metrics", true, Get("/metrics"), Route::kRefuse, 401},
      {"no token: the boards", true, Get("/api/boards"), Route::kRefuse, 401},
      {"no token: the stream", true, Get("/events"), Route::kRefuse, 401},
      {"no token: the script is served", true, Get("/app.js"), Route::kAsset, 200},
      {"the bearer token", true,
       With(Get("/metrics"),
            [](RequestFacts& f) { f.authorization = std::string("bearer ") + kToken; }),
       Route::kMetrics, 200},
      {"the cookie", true,
       With(Get("/"),
            [](RequestFacts& f) { f.cookie = std::string("a=b; bellwort_token=") + kToken; }),
       Route::kPage, 200},
      {"a wrong bearer token", true,
       With(Get("/api/nodes"), [](RequestFacts& f) { f.authorization = "Bearer wrong"; }),
       Route::kRefuse, 401, "", true},
      {"a token one character short", true,
       With(Get("/api/nodes"),
            [](RequestFacts& f) {
              // Drops the first character and keeps the rest, so a comparison that looked only at
              // the end of the token would wrongly accept it.
              f.authorization = std::string("Bearer ") + std::string(kToken).substr(1);
            }),
       Route::kRefuse, 401, "", true},
      {"a wrong cookie", true,
       With(Get("/"), [](RequestFacts& f) { f.cookie = "bellwort_token=wrong"; }), Route::kRefuse,
       303, "Location: /login", true},
      {"another cookie is no token", true,
       With(Get("/"), [](RequestFacts& f) { f.cookie = "other=1"; }), Route::kRefuse, 303, "",
       false},
      {"the token in another cookie's name", true,
       With(Get("/api/nodes"),
            [](RequestFacts& f) { f.cookie = std::string("bellwort_tokens=") + kToken; }),
       Route::kRefuse, 401},
      {"too many wrong tokens, then the right one", true,
       With(Get("/api/nodes"),
            [](RequestFacts& f) {
              f.authorization = std::string("Bearer ") + kToken;
              // The token is right and the answer is still 429: an exhausted address is refused
              // before its token can help it. wrongToken stays false, so this refusal is not
              // reported as one more wrong token.
              f.loginsExhausted = true;
            }),
       Route::kRefuse, 429, "Retry-After: 600"},
      {"without a token the server counts none", false,
       With(Get("/api/nodes"), [](RequestFacts& f) { f.authorization = "Bearer wrong"; }),
       Route::kNodes, 200},
  };
  return cases;
}

TEST(Decide, EachRequestGetsItsAnswer) {
  // An empty token means that the server asks for none. Both servers have the same boards, so only
  // the token differs between them.
  ServerFacts open{"", {"main", "second"}};
  ServerFacts guarded{kToken, {"main", "second"}};
  for (const Case& c : Cases()) {
    // Names the case in a failure, since the expectations below print just the compared values.
    SCOPED_TRACE(c.what);
    const Decision decision = Decide(c.request, c.withToken ? guarded : open);
    EXPECT_EQ(decision.route, c.route);
    EXPECT_EQ(decision.status, c.status);
    EXPECT_EQ(decision.wrongToken, c.wrongToken);
    EXPECT_EQ(decision.board, c.board);
    // A 303 only sends the browser elsewhere and may come without a text; the other refusals must
    // say something.
    if (c.route == Route::kRefuse && c.status != 303) {
      EXPECT_FALSE(decision.text.empty());
    }
    const std::string header = c.header;
    if (!header.empty()) {
      // Splits the expected header at its first colon and blank: "Allow: GET, HEAD" becomes the
      // name Allow and the value "GET, HEAD". Both must be equal to the letter, but the answer may
      // carry further headers in any order.
      const std::size_t colon = header.find(": ");
      bool found = false;
      for (const auto& [name, value] : decision.headers) {
        found = found || (name == header.substr(0, colon) && value == header.substr(colon + 2));
      }
      EXPECT_TRUE(found) << header;
    }
  }
}

// This is about form alone: bbs.example.org is well formed here, though Decide refuses it with 403
// on a server without a token.
TEST(Decide, AHostHeaderIsANameOrAnAddressWithAPortAndNothingElse) {
  struct HostCase {
    const char* host;
    bool wellFormed;
  };
  // A colon must be followed by a port, in digits only, and six digits are too many. Brackets must
  // be closed, hold an address and be followed by nothing but a port. An at sign, slash, percent
  // sign or blank spoils the whole header.
  const HostCase cases[] = {
      {"localhost", true},
      {"127.0.0.1:8080", true},
      {"[::1]", true},
      {"[::1]:8080", true},
      {"bbs.example.org", true},
      {"a-b_c.d:1", true},
      {"", false},
      {"127.0.0.1:", false},
      {"127.0.0.1:80@evil", false},
      {"user@127.0.0.1", false},
      {"127.0.0.1:80:81", false},
      {"127.0.0.1:123456", false},
      {"127.0.0.1 :80", false},
      {"[::1", false},
      {"[::1]x", false},
      {"[::1]:", false},
      {"[]", false},
      {"[g::1]", false},
      {"host/path", false},
      {"ho%73t", false},
      {"127.0.0.1:8a", false},
  };
  for (const HostCase& c : cases) EXPECT_EQ(WellFormedHost(c.host), c.wellFormed) << c.host;
}

}  // namespace
}  // namespace bellwort
