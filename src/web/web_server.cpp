/*
 * Serves the boards over HTTP with libmicrohttpd, as pages, JSON and live event streams. No thread
 * is started and no lock taken: the callbacks run inside the MHD calls that run() and stop() make
 * on the caller's thread. After start(), the caller waits on pollDescriptor() for at most
 * timeoutMs(), then calls run(). A request goes from ServerCallbacks::Answer to answer(), where
 * Decide picks the route, and ends in Completed. publish() drops the stored answers of a changed
 * board and queues an event on the open streams. Connections over budget are collected in closing_
 * and shut down in run().
 */
#include "web/web_server.h"

#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <initializer_list>
#include <utility>

#include "platform/codecs/escaped_text.h"
#include "platform/files/unique_fd.h"
#include "web/access_token.h"
#include "web/event_log.h"
#include "web/html_page.h"
#include "web/json.h"
#include "web/live_events.h"
#include "web/metrics.h"
#include "web/web_assets.h"

namespace bellwort {

namespace {

// The request line and headers of one request must fit here; larger ones are refused by the
// library (431 or 413) before any handler sees them.
constexpr std::size_t kConnectionMemory = std::size_t{16} * 1024;
// Checked twice in Answer: against the declared Content-Length, and against the bytes that really
// arrive, since a chunked request declares no length. The login form is the one body that is read.
constexpr std::size_t kMostBody = 1024;
// A stream whose client reads slower than the board changes is ended past this; the browser
// then reconnects and starts again from the whole board.
constexpr std::size_t kMostPending = std::size_t{256} * 1024;
// The size of the buffer the library offers StreamRead, so a message of 10000 bytes needs at least
// three reads.
constexpr std::size_t kStreamBlock = 4096;
// The library's own timeout for a silent connection. It does not run while a connection is
// suspended, so a live stream may rest longer than this between events. It must stay unsigned int,
// the type the variadic MHD_start_daemon reads for this option.
constexpr unsigned kIdleSeconds = 30;
// A request must arrive whole within this time of its connection's start, or of the answer
// before it on the same connection, however slowly it drips.
constexpr auto kRequestDeadline = std::chrono::seconds(5);
// Slow connections (a request not whole after a second) beside the live streams: from one
// address, and from all together.
constexpr std::size_t kConnectionsPerAddress = 16;
constexpr std::size_t kPlainConnections = 64;
// Room in the library's own limit for quick requests beside those, and for connections
// pushed out but not yet closed.
constexpr int kBurstConnections = 448;
// Wrong tokens one address may send within the window, counted together for the login form and for
// tokens sent with other requests.
constexpr int kFailedLoginLimit = 10;
// In seconds, and sent as Retry-After by login(). The message there says "ten minutes" in words,
// so change both together.
constexpr std::int64_t kFailedLoginWindow = 600;
constexpr std::uint64_t kSecondsPerMinute = 60;

// Sent with each answer that has headers added by AddHeaders. Pages may load scripts, styles and
// images from this server only; an inline script or a file from another host would be blocked by
// the browser.
constexpr const char* kPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'";

// Wall-clock seconds, for the request and login limits, the refusal log and the heartbeat.
// Connection deadlines use Monotonic() instead; the two must not be mixed.
std::int64_t Now() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

// A missing header and an empty one both give "", so callers cannot tell them apart. Where a
// repeated header matters, use Headers().
std::string Header(MHD_Connection* connection, const char* name) {
  const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
  return value != nullptr ? value : "";
}

ConnectionBudget::Clock::time_point Monotonic() {
  return ConnectionBudget::Clock::now();
}

// The port is left out on purpose: it differs for each connection, and the limits must count all
// connections of one address together. Clients whose address cannot be read share the key "?".
std::string ClientAddress(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  return info != nullptr ? SocketAddressText(info->client_addr, false) : "?";
}

using HeaderList = std::initializer_list<std::pair<const char*, std::string>>;

// The library wants C strings, and a string_view need not end in a zero byte, hence the copy of
// contentType.
void AddHeaders(MHD_Response* response, std::string_view contentType, HeaderList extra) {
  MHD_add_response_header(response, "Content-Type", std::string(contentType).c_str());
  MHD_add_response_header(response, "Content-Security-Policy", kPolicy);
  MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
  MHD_add_response_header(response, "X-Frame-Options", "DENY");
  MHD_add_response_header(response, "Referrer-Policy", "no-referrer");
  MHD_add_response_header(response, "Cache-Control", "no-store");
  for (const auto& [name, value] : extra) MHD_add_response_header(response, name, value.c_str());
}

// Each header of the name, in order (Host may come twice).
std::vector<std::string> Headers(MHD_Connection* connection, const char* name) {
  struct Found {
    const char* name;
    std::vector<std::string> values;
  } found{name, {}};
  // The callback has to be a plain function pointer, so the lambda captures nothing and reaches
  // the name and the list through cls. Returning MHD_YES keeps the iteration going past the first
  // match.
  MHD_get_connection_values(
      connection, MHD_HEADER_KIND,
      [](void* cls, MHD_ValueKind, const char* key, const char* value) -> MHD_Result {
        auto& into = *static_cast<Found*>(cls);
        if (key != nullptr && ::strcasecmp(key, into.name) == 0) {
          into.values.emplace_back(value != nullptr ? value : "");
        }
        return MHD_YES;
      },
      &found);
  return found.values;
}

// The answers made once and served many times say what they are; the ETag lets a client
// ask again for nothing but the news that nothing changed.
void AddReadyHeaders(MHD_Response* response, const std::string& contentType,
                     const ReadyAnswer& answer, bool gzip, bool cached) {
  AddHeaders(response, contentType, {});
  if (!cached) return;
  // AddHeaders has already put no-store on the response, which would forbid the browser to keep a
  // copy and make the ETag useless. It is removed first so that two Cache-Control headers do not
  // go out together.
  MHD_del_response_header(response, "Cache-Control", "no-store");
  MHD_add_response_header(response, "Cache-Control", "private, no-cache");
  MHD_add_response_header(response, "ETag",
                          (gzip ? answer.gzipEntityTag() : answer.entityTag()).c_str());
  // The same URL yields two different bodies, so a cache must keep them apart by the request's
  // Accept-Encoding.
  MHD_add_response_header(response, "Vary", "Accept-Encoding");
  if (gzip) MHD_add_response_header(response, "Content-Encoding", "gzip");
}

// A response over the answer's bytes, which it keeps alive until the library lets it go.
MHD_Response* SharedResponse(const std::shared_ptr<const ReadyAnswer>& answer, bool gzip) {
  const std::string& bytes = gzip ? answer->gzipped() : answer->body();
  // A heap copy of the shared_ptr travels with the response as its cls. Ready::clear() may drop
  // its own pointer while a slow client is still reading; the bytes live until the free callback
  // deletes this copy.
  auto keep = std::make_unique<std::shared_ptr<const ReadyAnswer>>(answer);
  MHD_Response* response = MHD_create_response_from_buffer_with_free_callback_cls(
      bytes.size(), const_cast<char*>(bytes.data()),
      [](void* cls) {
        std::unique_ptr<std::shared_ptr<const ReadyAnswer>> owned(
            static_cast<std::shared_ptr<const ReadyAnswer>*>(cls));
      },
      keep.get());
  // From here the free callback owns the copy. If no response was made, the callback will not run,
  // and keep deletes the copy itself.
  if (response != nullptr) static_cast<void>(keep.release());
  return response;
}

}  // namespace

// State of one request between the library's calls: made on the first call of Answer and deleted
// in Completed. A status of 0 means that no answer has been queued.
struct WebServer::Request {
  std::string method;
  std::string url;
  std::string version;
  std::string client;
  std::string body;
  unsigned status = 0;
};

// One connection as the budgets know it.
struct WebServer::Link {
  // Owned by links_ under this id; the library holds a bare pointer to it as the socket context,
  // which linkOf() reads back.
  ConnectionBudget::Id id = 0;
  // Belongs to the library, so it is only ever shut down here, not closed.
  int fd = -1;
  std::string client;
};

// A live connection. The messages it has still to send are shared by every stream they were
// sent to, so a message costs its size once however many browsers watch.
struct WebServer::Stream {
  WebServer* server = nullptr;
  MHD_Connection* connection = nullptr;
  std::uint64_t id = 0;
  std::string client;
  // Oldest first. Messages are const because several streams may be reading the same string at
  // different positions.
  std::deque<std::shared_ptr<const std::string>> pending;
  std::size_t sentOfFirst = 0;  // bytes of the first pending message already sent
  // Bytes not yet handed to the library over all pending messages, without the part of the first
  // that is already sent. broadcast() compares it with kMostPending.
  std::size_t pendingBytes = 0;
  // Set when StreamRead suspends the connection and cleared just before it is resumed, so each
  // suspension is matched by one resume.
  bool suspended = false;
  // No message is added any more, but what is pending still goes out before the stream ends.
  bool ending = false;

  void add(std::shared_ptr<const std::string> message) {
    pendingBytes += message->size();
    pending.push_back(std::move(message));
  }
  // Copies up to most bytes of what is pending into buffer.
  std::size_t take(char* buffer, std::size_t most) {
    std::size_t done = 0;
    // With "abcde" and "xyz" pending and most 6, the first round copies 5 bytes and drops "abcde",
    // the second copies "x". Then sentOfFirst is 1 and pendingBytes falls from 8 to 2.
    while (done < most && !pending.empty()) {
      const std::string& first = *pending.front();
      const std::size_t count = std::min(most - done, first.size() - sentOfFirst);
      std::copy_n(first.data() + sentOfFirst, count, buffer + done);
      done += count;
      sentOfFirst += count;
      if (sentOfFirst == first.size()) {
        pending.pop_front();
        sentOfFirst = 0;
      }
    }
    pendingBytes -= done;
    return done;
  }
};

// One server-sent event. Id 7, event "board" and data {} give the lines "id: 7", "event: board"
// and "data: {}", then the empty line that makes the browser deliver it. The data must hold no
// line break, as that would end the data field early.
std::string EventMessage(std::string_view event, std::uint64_t id, std::string_view data) {
  std::string message = "id: " + std::to_string(id) + "\nevent: ";
  message += event;
  message += "\ndata: ";
  message += data;
  message += "\n\n";
  return message;
}

// The entry points that libmicrohttpd calls, in its own types.
struct ServerCallbacks {
  static bool Respond(MHD_Connection* connection, WebServer::Request& request, unsigned status,
                      std::string_view contentType, std::string_view body, HeaderList extra = {}) {
    // The body is often a temporary string, such as a LoginPage, while the library sends after
    // this function has returned; so it must take a copy.
    MHD_Response* response = MHD_create_response_from_buffer(
        body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    if (response == nullptr) return false;
    AddHeaders(response, contentType, extra);
    request.status = status;
    const MHD_Result queued = MHD_queue_response(connection, status, response);
    // Gives up only this function's reference. A queued response is held by its connection until
    // it has been sent.
    MHD_destroy_response(response);
    return queued == MHD_YES;
  }

  // Called several times for one request: first with the headers alone and *state null, then once
  // for each piece of the body, and last with *uploadSize 0, when the request is whole. Returning
  // MHD_NO makes the library close the connection.
  static MHD_Result Answer(void* self, MHD_Connection* connection, const char* url,
                           const char* method, const char* version, const char* uploadData,
                           std::size_t* uploadSize, void** state) {
    auto& server = *static_cast<WebServer*>(self);
    if (*state == nullptr) {
      auto request = std::make_unique<WebServer::Request>();
      request->method = method;
      request->url = url;
      request->version = version != nullptr ? version : "";
      request->client = ClientAddress(connection);
      WebServer::Request& held = *request;
      *state = request.release();
      // Counted once per request, before anything else is looked at, so refused requests also use
      // up the allowance.
      if (!server.requests_.take(held.client, Now())) {
        const bool queued =
            Respond(connection, held, MHD_HTTP_TOO_MANY_REQUESTS, "text/plain; charset=utf-8",
                    "Too many requests from this address; try again in a minute.\n",
                    {{"Retry-After", "60"}});
        server.answered(connection, held);
        return queued ? MHD_YES : MHD_NO;
      }
      const std::string length = Header(connection, "Content-Length");
      std::size_t declared = 0;
      const auto parsed = std::from_chars(length.data(), length.data() + length.size(), declared);
      // No Content-Length is fine: the check on the arriving bytes still applies. A number too big
      // for size_t sets parsed.ec and is refused like 1025, while 1024 passes.
      if (!length.empty() && (parsed.ec != std::errc() || declared > kMostBody)) {
        const bool queued =
            Respond(connection, held, MHD_HTTP_CONTENT_TOO_LARGE, "text/plain; charset=utf-8",
                    "The request body is too large.\n");
        server.answered(connection, held);
        return queued ? MHD_YES : MHD_NO;
      }
      return MHD_YES;
    }
    auto& request = *static_cast<WebServer::Request*>(*state);
    if (*uploadSize > 0) {
      // With 1000 bytes held, a piece of 24 still fits and one of 25 closes the connection without
      // an answer.
      if (request.body.size() + *uploadSize > kMostBody) return MHD_NO;
      request.body.append(uploadData, *uploadSize);
      *uploadSize = 0;
      return MHD_YES;
    }
    if (request.status != 0) return MHD_YES;  // answered on the first call
    const bool answered = server.answer(connection, request);
    server.answered(connection, request);
    return answered ? MHD_YES : MHD_NO;
  }

  // Called when a connection opens and when it closes. The Link put in *context at the start is
  // what linkOf() later finds through the library.
  static void Connection(void* self, MHD_Connection* connection, void** context,
                         MHD_ConnectionNotificationCode code) {
    auto& server = *static_cast<WebServer*>(self);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      *context = server.linkOpened(connection);
    } else if (*context != nullptr) {
      server.linkClosed(*static_cast<WebServer::Link*>(*context));
      *context = nullptr;
    }
  }

  static void Completed(void* self, MHD_Connection* connection, void** state,
                        MHD_RequestTerminationCode code) {
    auto& server = *static_cast<WebServer*>(self);
    // Takes back the ownership that Answer released into *state. A null state means Answer never
    // made a Request, so there is nothing to log.
    std::unique_ptr<WebServer::Request> request(static_cast<WebServer::Request*>(*state));
    *state = nullptr;
    if (!request) return;
    // The connection may bring its next request: the deadline runs again.
    if (WebServer::Link* link = server.linkOf(connection)) {
      server.budget_.waiting(link->id, link->client, Monotonic());
    }
    // The method and the path are the client's own bytes: escaped before they reach a log.
    std::string line = EscapedText(request->method) + ' ' + EscapedText(request->url) + ' ';
    // The "-" stands for a request that ended before any answer was queued, for example one whose
    // body was cut off as too long.
    line += request->status != 0 ? std::to_string(request->status) : "-";
    line += " from " + request->client;
    if (code != MHD_REQUEST_TERMINATED_COMPLETED_OK) line += " (connection closed early)";
    if (request->status >= 400) {
      server.logRefusal(request->client, line);
    } else {
      LogEvent(line);
    }
  }

  static ssize_t StreamRead(void* cls, std::uint64_t /*position*/, char* buffer, std::size_t most) {
    auto& stream = *static_cast<WebServer::Stream*>(cls);
    // Pending bytes come before the test of ending, so a client that is being ended still receives
    // what was queued for it.
    if (!stream.pending.empty()) return static_cast<ssize_t>(stream.take(buffer, most));
    if (stream.ending) return MHD_CONTENT_READER_END_OF_STREAM;
    // Nothing to send: the connection rests until the board changes.
    MHD_suspend_connection(stream.connection);
    // Returning 0 without the suspension would have the library ask again at every turn and keep
    // the processor busy. broadcast() and stop() look at this flag to know whom to resume.
    stream.suspended = true;
    return 0;
  }

  static void StreamFree(void* cls) {
    auto& stream = *static_cast<WebServer::Stream*>(cls);
    stream.server->streamGone(stream);
  }

  static void Log(void* /*self*/, const char* format, va_list arguments) {
    char text[512];
    // Longer messages are cut to 511 characters, with the closing zero in the last place.
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    LogEvent("http: " + line);
  }
};

// Members are initialized in the order the class declares them, so settings_ and boards_ must be
// declared before nodes_ and requests_, which read them. The watches are not owned and are read at
// each answer; they must stay alive as long as the server serves.
WebServer::WebServer(ServerSettings settings, std::vector<const BoardWatch*> boards)
    : settings_(std::move(settings)),
      boards_(std::move(boards)),
      nodes_(boards_.size()),
      requests_(settings_.maxRequests, static_cast<std::int64_t>(kSecondsPerMinute)),
      failedLogins_(kFailedLoginLimit, kFailedLoginWindow),
      budget_(kConnectionsPerAddress, kPlainConnections, kRequestDeadline) {
  facts_.token = settings_.token;
  // Filled in the order of boards_, because the board number in a Decision is used as an index
  // into boards_ and nodes_.
  for (const BoardWatch* board : boards_) facts_.boards.push_back(board->view().board);
}

WebServer::~WebServer() {
  // First, since stopping the daemon still runs Completed and StreamFree, and these use the
  // members.
  stop();
  for (Ready& ready : nodes_) ready.clear();
  page_.clear();
}

std::string WebServer::start() {
  const ListenAddress& listen = settings_.listen;
  const int family = listen.address.ss_family;
  // The UniqueFd closes the socket on the early error returns, until the release at the end.
  UniqueFd socket(::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket) return "cannot make a socket: " + std::string(std::strerror(errno));
  const int fd = socket.get();
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // Without this, listening on [::] could also accept IPv4 clients, depending on the system's
  // setting.
  if (family == AF_INET6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&listen.address), listen.length) != 0 ||
      ::listen(fd, 128) != 0) {
    return "cannot listen on " + listen.text + ": " + std::strerror(errno);
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  // Read back from the socket, not taken from the option: with port 0 the system has only now
  // chosen the real port.
  address_ = SocketAddressText(reinterpret_cast<const sockaddr*>(&bound), true);

  // The options are variadic, so each value must have exactly the type the library reads, hence
  // the cast to unsigned and the size_t memory limit. The logger stands first so that complaints
  // about later options reach it too. No threading flag is given, which leaves all the work to
  // MHD_run.
  daemon_ = MHD_start_daemon(
      MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG, 0, nullptr, nullptr,
      &ServerCallbacks::Answer, this, MHD_OPTION_EXTERNAL_LOGGER, &ServerCallbacks::Log, this,
      MHD_OPTION_LISTEN_SOCKET, fd, MHD_OPTION_CONNECTION_LIMIT,
      static_cast<unsigned>(connectionLimit()), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
      kConnectionMemory, MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds, MHD_OPTION_NOTIFY_COMPLETED,
      &ServerCallbacks::Completed, this, MHD_OPTION_NOTIFY_CONNECTION, &ServerCallbacks::Connection,
      this, MHD_OPTION_END);
  if (daemon_ == nullptr) return "cannot start the HTTP server on " + listen.text;
  static_cast<void>(socket.release());  // the library closes it when it stops
  return {};
}

// With the default of 32 live streams this is 32 + 64 + 448 = 544.
int WebServer::connectionLimit() const {
  return settings_.maxLive + static_cast<int>(kPlainConnections) + kBurstConnections;
}

// An epoll descriptor that becomes readable when the library has work, so a single descriptor
// covers the listening socket and the connections.
int WebServer::pollDescriptor() const {
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_EPOLL_FD);
  return info != nullptr ? info->epoll_fd : -1;
}

// Milliseconds until run() is next needed even if no socket stirs; -1 means wait without limit.
// The earliest wish wins: 1500 from the library and 400 from the budget give 400.
int WebServer::timeoutMs() const {
  if (daemon_ == nullptr) return -1;
  long long wait = -1;
  MHD_UNSIGNED_LONG_LONG timeout = 0;
  if (MHD_get_timeout(daemon_, &timeout) == MHD_YES) {
    wait = static_cast<long long>(std::min<MHD_UNSIGNED_LONG_LONG>(timeout, INT_MAX));
  }
  // Negative values, for moments already past, become 0; otherwise they could be taken for "no
  // limit".
  const auto until = [&wait](long long ms) {
    ms = std::max(ms, 0LL);
    wait = wait < 0 ? ms : std::min(wait, ms);
  };
  // Connections pushed out during the last turn of the library are still open; run() must come at
  // once to shut them down.
  if (!closing_.empty()) until(0);
  const auto now = Monotonic();
  if (const auto due = budget_.nextDue(now)) {
    // Rounded up: 0.4 ms rounded down would be 0, and the caller would spin until the deadline had
    // really passed.
    until(std::chrono::ceil<std::chrono::milliseconds>(*due - now).count());
  }
  if (const auto flush = refusals_.nextFlush()) until((*flush - Now()) * 1000);
  return static_cast<int>(wait);
}

void WebServer::run() {
  if (daemon_ == nullptr) return;
  // Goes first, so a request that has already reached the socket is read before the deadlines are
  // judged.
  MHD_run(daemon_);
  const ConnectionBudget::Due due = budget_.due(Monotonic());
  for (const ConnectionBudget::Id id : due.late) {
    closing_.push_back(id);
    // The link may be gone by now, so each id is looked up again before use.
    if (const auto link = links_.find(id); link != links_.end()) {
      logRefusal(link->second->client, "connection from " + link->second->client +
                                           " closed: its request did not arrive whole within " +
                                           std::to_string(kRequestDeadline.count()) + " s");
    }
  }
  for (const ConnectionBudget::Id id : due.crowded) {
    closing_.push_back(id);
    if (const auto link = links_.find(id); link != links_.end()) {
      logRefusal(link->second->client,
                 "connection from " + link->second->client + " closed: too many slow connections");
    }
  }
  if (!closing_.empty()) {
    // Shut down here, outside the library's calls; it closes them at its next turn.
    for (const ConnectionBudget::Id id : closing_) {
      if (const auto link = links_.find(id); link != links_.end()) {
        ::shutdown(link->second->fd, SHUT_RDWR);
      }
    }
    // Emptied before the library runs again, because that turn may accept connections and push out
    // others. Such new ids wait for the next run(), which timeoutMs() then asks for at once.
    closing_.clear();
    MHD_run(daemon_);
  }
  for (const std::string& line : refusals_.flush(Now())) LogEvent(line);
}

WebServer::Link* WebServer::linkOpened(MHD_Connection* connection) {
  auto link = std::make_unique<Link>();
  link->id = nextLinkId_++;
  link->client = ClientAddress(connection);
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
  link->fd = info != nullptr ? info->connect_fd : -1;
  // The budget answers with the connections that must make room. This runs inside a library
  // callback, so they are only noted here; their links stay in links_ until the library reports
  // them closed.
  for (const ConnectionBudget::Id pushed : budget_.open(link->id, link->client, Monotonic())) {
    closing_.push_back(pushed);
    if (const auto old = links_.find(pushed); old != links_.end()) {
      logRefusal(old->second->client, "connection from " + old->second->client +
                                          " closed before its request arrived, to make room");
    }
  }
  Link* held = link.get();
  links_.emplace(held->id, std::move(link));
  return held;
}

void WebServer::linkClosed(Link& link) {
  budget_.closed(link.id);
  links_.erase(link.id);
}

// Null when the library has no link stored for the connection; callers must test for it.
WebServer::Link* WebServer::linkOf(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  return info != nullptr ? static_cast<Link*>(info->socket_context) : nullptr;
}

void WebServer::answered(MHD_Connection* connection, const Request& request) {
  Link* link = linkOf(connection);
  // With status 0 nothing was queued, so the connection is not reported as being answered.
  if (link == nullptr || request.status == 0) return;
  budget_.answering(link->id);
}

// note() gives back a line when one is to be logged now. Lines it holds back come out through the
// flush in run().
void WebServer::logRefusal(const std::string& client, std::string line) {
  if (auto shown = refusals_.note(client, std::move(line), Now())) LogEvent(*shown);
}

void WebServer::Ready::clear() {
  // A response still being sent keeps itself, and the bytes, until it is done.
  if (plain != nullptr) MHD_destroy_response(plain);
  if (gzip != nullptr) MHD_destroy_response(gzip);
  plain = gzip = nullptr;
  answer.reset();
}

// Made on first use after a change and then shared by requests, new streams and events until
// publish() clears it. The index must be below the number of boards.
WebServer::Ready& WebServer::nodesAnswer(std::size_t board) {
  Ready& ready = nodes_[board];
  if (!ready.answer)
    ready.answer = std::make_shared<ReadyAnswer>(BoardJson(boards_[board]->view()));
  return ready;
}

WebServer::Ready& WebServer::pageAnswer() {
  if (!page_.answer) page_.answer = std::make_shared<ReadyAnswer>(NodePage(boards()));
  return page_;
}

// The stored response keeps the headers of its first use, so one Ready must be served with the
// same contentType and cached value each time: false for the page, true for the nodes. Without
// cached there is neither gzip nor a 304.
bool WebServer::serveReady(MHD_Connection* connection, Request& request, Ready& ready,
                           const std::string& contentType, bool cached) {
  const ReadyAnswer& answer = *ready.answer;
  const bool gzip = cached && AcceptsGzip(Header(connection, "Accept-Encoding"));
  // Chosen after the encoding: the gzip and plain bodies have their own tags, and a client holding
  // one must not be told that the other is unchanged.
  const std::string& tag = gzip ? answer.gzipEntityTag() : answer.entityTag();
  if (cached && MatchesEntityTag(Header(connection, "If-None-Match"), tag)) {
    MHD_Response* response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
    if (response == nullptr) return false;
    AddReadyHeaders(response, contentType, answer, gzip, true);
    request.status = MHD_HTTP_NOT_MODIFIED;
    const MHD_Result queued = MHD_queue_response(connection, MHD_HTTP_NOT_MODIFIED, response);
    MHD_destroy_response(response);
    return queued == MHD_YES;
  }
  // A reference to the slot in ready, so the response made below is kept for later requests. It is
  // not destroyed here; Ready::clear() does that.
  MHD_Response*& response = gzip ? ready.gzip : ready.plain;
  if (response == nullptr) {
    response = SharedResponse(ready.answer, gzip);
    if (response == nullptr) return false;
    AddReadyHeaders(response, contentType, answer, gzip, cached);
  }
  request.status = MHD_HTTP_OK;
  return MHD_queue_response(connection, MHD_HTTP_OK, response) == MHD_YES;
}

// Pointers to the views inside the watches, not copies.
std::vector<const BoardView*> WebServer::boards() const {
  std::vector<const BoardView*> views;
  for (const BoardWatch* board : boards_) views.push_back(&board->view());
  return views;
}

// Two boards give {"boards":[A,B]}, none gives {"boards":[]}.
std::string WebServer::boardsJson() const {
  std::string out = "{\"boards\":[";
  for (std::size_t i = 0; i < boards_.size(); ++i) {
    if (i > 0) out += ',';
    out += BoardStateJson(boards_[i]->view());
  }
  return out + "]}";
}

// Gathers the facts of the request, lets Decide choose without touching the connection, then
// carries out the choice. False means that no answer could be queued, and Answer then has the
// connection closed.
bool WebServer::answer(MHD_Connection* connection, Request& request) {
  constexpr std::string_view kJson = "application/json; charset=utf-8";
  RequestFacts facts;
  facts.method = request.method;
  facts.path = request.url;
  facts.version = request.version;
  facts.hosts = Headers(connection, "Host");
  facts.authorization = Header(connection, "Authorization");
  facts.cookie = Header(connection, "Cookie");
  facts.peer = request.client;
  if (const char* board = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "board")) {
    facts.board = board;
  }
  // Read before Decide, so a wrong token in this request counts only from the next one on.
  facts.loginsExhausted = failedLogins_.exhausted(request.client, Now());
  const Decision decision = Decide(facts, facts_);
  if (decision.wrongToken) {
    failedLogins_.take(request.client, Now());
    LogEvent("wrong token from " + request.client);
  }
  if (!decision.log.empty()) {
    logRefusal(request.client, "request for the host name " + EscapedText(facts.hosts.front()) +
                                   " from " + request.client + " refused: " + decision.log);
  }
  switch (decision.route) {
    case Route::kRefuse: {
      HeaderList none;
      MHD_Response* response = MHD_create_response_from_buffer(
          decision.text.size(), const_cast<char*>(decision.text.data()), MHD_RESPMEM_MUST_COPY);
      if (response == nullptr) return false;
      AddHeaders(response, decision.contentType, none);
      // The number of headers is known only at run time, which an initializer_list cannot express,
      // so they are added one by one.
      for (const auto& [name, value] : decision.headers) {
        MHD_add_response_header(response, name.c_str(), value.c_str());
      }
      request.status = decision.status;
      const MHD_Result queued = MHD_queue_response(connection, decision.status, response);
      MHD_destroy_response(response);
      return queued == MHD_YES;
    }
    case Route::kAsset: {
      const auto asset = FindWebAsset(request.url);
      return ServerCallbacks::Respond(connection, request, MHD_HTTP_OK, asset->contentType,
                                      asset->body);
    }
    case Route::kLoginPage:
      return ServerCallbacks::Respond(connection, request, MHD_HTTP_OK, "text/html; charset=utf-8",
                                      LoginPage(""));
    case Route::kLogin: return login(connection, request);
    case Route::kPage:
      return serveReady(connection, request, pageAnswer(), "text/html; charset=utf-8", false);
    case Route::kNodes:
      return serveReady(connection, request, nodesAnswer(decision.board), std::string(kJson), true);
    case Route::kBoards:
      return ServerCallbacks::Respond(connection, request, MHD_HTTP_OK, kJson, boardsJson());
    case Route::kMetrics:
      return ServerCallbacks::Respond(connection, request, MHD_HTTP_OK, kMetricsContentType,
                                      MetricsText(boards(), ReadProcessFigures()));
    case Route::kEvents: return openStream(connection, request);
  }
  return false;
}

bool WebServer::login(MHD_Connection* connection, Request& request) {
  constexpr std::string_view kHtml = "text/html; charset=utf-8";
  // Tested before the token is compared: once the limit is reached, even the right token is
  // refused until the window allows it again.
  if (failedLogins_.exhausted(request.client, Now())) {
    return ServerCallbacks::Respond(
        connection, request, MHD_HTTP_TOO_MANY_REQUESTS, kHtml,
        LoginPage("Too many wrong tokens from this address: wait ten minutes."),
        {{"Retry-After", std::to_string(kFailedLoginWindow)}});
  }
  const auto token = FormField(request.body, "token");
  if (!token || !SameToken(*token, settings_.token)) {
    failedLogins_.take(request.client, Now());
    LogEvent("wrong token at the login from " + request.client);
    return ServerCallbacks::Respond(connection, request, MHD_HTTP_UNAUTHORIZED, kHtml,
                                    LoginPage("That is not the access token."));
  }
  LogEvent("login from " + request.client);
  // The cookie carries the token itself, so later requests are judged by it and the server keeps
  // no sessions. Max-Age is 365 days in seconds.
  std::string cookie = std::string(kTokenCookie) + '=' + settings_.token +
                       "; Path=/; HttpOnly; SameSite=Strict; Max-Age=31536000";
  // Behind an HTTPS proxy the cookie never travels in the clear.
  if (Header(connection, "X-Forwarded-Proto") == "https") cookie += "; Secure";
  return ServerCallbacks::Respond(connection, request, MHD_HTTP_SEE_OTHER, "text/plain", "",
                                  {{"Location", "/"}, {"Set-Cookie", cookie}});
}

bool WebServer::openStream(MHD_Connection* connection, Request& request) {
  if (static_cast<int>(streams_.size()) >= settings_.maxLive) {
    logRefusal(request.client, "live connection from " + request.client +
                                   " refused: " + std::to_string(streams_.size()) +
                                   " held, the most --max-live allows");
    return ServerCallbacks::Respond(
        connection, request, MHD_HTTP_SERVICE_UNAVAILABLE, "text/plain; charset=utf-8",
        "Too many live connections; try again later.\n", {{"Retry-After", "10"}});
  }
  auto owned = std::make_unique<Stream>();
  Stream& stream = *owned;
  stream.server = this;
  stream.connection = connection;
  stream.id = nextStreamId_++;
  stream.client = request.client;
  // One string for all streams. No empty line follows it, so it becomes part of the first board
  // event; it tells the browser to wait 2000 ms before reconnecting.
  static const auto kRetry = std::make_shared<const std::string>("retry: 2000\n");
  stream.add(kRetry);
  // The whole of every board on connect (and so on every reconnect), then only changes.
  for (std::size_t board = 0; board < boards_.size(); ++board) {
    // Each of these takes a number from the same counter as the broadcasts, so a client sees ids
    // rise but with gaps.
    stream.add(std::make_shared<const std::string>(
        EventMessage("board", nextEventId_++, nodesAnswer(board).answer->body())));
  }
  streams_.emplace(stream.id, std::move(owned));
  if (Link* link = linkOf(connection)) budget_.stream(link->id);
  MHD_Response* response = MHD_create_response_from_callback(MHD_SIZE_UNKNOWN, kStreamBlock,
                                                             &ServerCallbacks::StreamRead, &stream,
                                                             &ServerCallbacks::StreamFree);
  if (response == nullptr) {
    // Without a response StreamFree will never be called, so the stream has to be removed here.
    streams_.erase(stream.id);
    return false;
  }
  AddHeaders(response, "text/event-stream; charset=utf-8", {{"X-Accel-Buffering", "no"}});
  request.status = MHD_HTTP_OK;
  LogEvent("live connection " + std::to_string(stream.id) + " opened for " + request.client + " (" +
           std::to_string(streams_.size()) + " live)");
  const MHD_Result queued = MHD_queue_response(connection, MHD_HTTP_OK, response);
  MHD_destroy_response(response);  // the stream goes with the response, through StreamFree
  return queued == MHD_YES;
}

void WebServer::streamGone(Stream& stream) {
  // Copied first: the erase destroys the stream, and the log line still needs its id.
  const std::uint64_t id = stream.id;
  streams_.erase(id);
  LogEvent("live connection " + std::to_string(id) + " closed (" + std::to_string(streams_.size()) +
           " live)");
}

// Hands one shared message to the streams and wakes those at rest. The streams are erased only
// through the library's callbacks, and these run in run() after the loop, so the iteration over
// streams_ stays valid.
void WebServer::broadcast(std::string text) {
  const auto message = std::make_shared<const std::string>(std::move(text));
  for (auto& [id, stream] : streams_) {
    if (stream->ending) continue;
    // With 262144 bytes allowed, a stream with 262000 pending still takes 144 more; 145 would end
    // it. The new message is then dropped for it, and what it had pending is still sent.
    if (stream->pendingBytes + message->size() > kMostPending) {
      stream->ending = true;
      LogEvent("live connection " + std::to_string(id) + " of " + stream->client +
               " falls behind and is ended");
    } else {
      stream->add(message);
    }
    // A stream marked as ending is woken too, since StreamRead must be called once more to report
    // the end.
    if (stream->suspended) {
      stream->suspended = false;
      MHD_resume_connection(stream->connection);
    }
  }
  // Resumed connections move on only at the library's next turn; this sends the event now instead
  // of at the caller's next wakeup.
  run();
}

// To be called after the watch has read the board, since the answers and the event are made from
// its current view.
void WebServer::publish(std::size_t board, const BoardChange& change) {
  // Made again, from this read, when next asked for.
  nodes_[board].clear();
  // The page is built from all the boards, so a change of any one makes it stale. Both are cleared
  // before the test for streams, because plain requests use them too.
  page_.clear();
  if (streams_.empty()) return;
  const auto event = EventAfterRead(
      boards_[board]->view(), change,
      [this, board]() -> const std::string& { return nodesAnswer(board).answer->body(); });
  if (event) broadcast(EventMessage(event->name, nextEventId_++, event->data));
}

void WebServer::publishHeartbeat() {
  // Returning early also leaves the event counter alone while nobody listens.
  if (streams_.empty()) return;
  const LiveEvent beat = Heartbeat(boards(), Now());
  broadcast(EventMessage(beat.name, nextEventId_++, beat.data));
}

void WebServer::stop() {
  if (daemon_ == nullptr) return;
  // The library requires suspended connections to be resumed before it is stopped. With ending set
  // first, StreamRead reports the end instead of suspending them again.
  for (auto& [id, stream] : streams_) {
    stream->ending = true;
    if (stream->suspended) {
      stream->suspended = false;
      MHD_resume_connection(stream->connection);
    }
  }
  // Let the streams end cleanly, for a moment at most.
  for (int round = 0; round < 50 && !streams_.empty(); ++round) {
    MHD_run(daemon_);
    ::usleep(20000);
  }
  MHD_stop_daemon(daemon_);
  // Makes a second stop() return at once, such as the one in the destructor, and likewise a later
  // run().
  daemon_ = nullptr;
}

}  // namespace bellwort
