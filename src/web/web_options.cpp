/*
 * Turns the command line into WebOptions and reads, judges and prints socket addresses.
 * ParseWebOptions walks the arguments once and stops at the first mistake, leaving its message in
 * error; options may be half filled by then, so error has to be looked at first.
 * ParseListenAddress is the one reader of address text: the --listen check uses it, and
 * LoopbackHost runs Host names through it, so both share one idea of an address. No name is looked
 * up: apart from localhost, only numeric addresses are taken.
 */
#include "web/web_options.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace bellwort {

namespace {

// from_chars takes no leading blank or plus sign and reports overflow as an error. It must also
// stop at the very end, so "80x" gives none, as do an empty text and a value outside low to high,
// both ends allowed.
std::optional<int> WholeNumber(const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || rest != end || text.empty() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

bool BoardNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

// NAME=DIR of --board; the message why not, or empty.
std::string ParseBoard(const std::string& value, std::vector<BoardOption>& boards) {
  // The first equals sign splits, so DIR may hold more of them: "a=/x=y" is board a in /x=y.
  const std::size_t equals = value.find('=');
  const std::string name = value.substr(0, equals);
  const std::string example = " (for example --board main=/srv/bbs/bellwort)";
  if (equals == std::string::npos || equals + 1 == value.size()) {
    return "--board " + value + ": not NAME=DIR" + example;
  }
  // all_of is true for an empty name, as in "=/srv", so emptiness needs its own test.
  if (name.empty() || name.size() > 32 ||
      !std::all_of(name.begin(), name.end(), BoardNameCharacter)) {
    return "--board " + value + ": a board's name is 1 to 32 letters, digits or - . _";
  }
  // Case counts, so main and Main are two boards; a repeated name is an error, not a replacement.
  for (const BoardOption& board : boards) {
    if (board.name == name) return "--board " + value + ": the board " + name + " is named twice";
  }
  boards.push_back({name, value.substr(equals + 1)});
  return {};
}

}  // namespace

// The limits told here are repeated in code: 32 characters in ParseBoard, 10000 and 1000000 in
// ParseWebOptions. Change them together.
const char* const kWebHelp =
    "Usage: bellwort-web [--board NAME=DIR]... [--listen ADDRESS:PORT]\n"
    "                    [--token-file FILE] [--max-live N] [--max-requests N]\n"
    "                    [--no-inotify]\n"
    "\n"
    "A read-only web view of the board's nodes that a browser keeps live: the node\n"
    "list as the node monitor shows it, the reads counter and time, and a banner\n"
    "while a node pages the sysop or a caller on the caller search list is on. Start\n"
    "it in the Bellwort directory (or name each board with --board): it reads\n"
    "BELLWORT.CFG there (line 3, the node status file; line 8, the caller search\n"
    "list) and never writes a file. It reads the node status file on each change\n"
    "that inotify tells of (at most every 20 ms), or every second where inotify\n"
    "cannot follow it (a network file system, a full watch table), and says in the\n"
    "log which; it logs each event to standard error, one line each.\n"
    "\n"
    "  GET /            the page (phone and desktop), live through /events\n"
    "  GET /api/nodes   the first board as JSON, for scripts (ETag, gzip);\n"
    "                   ?board=NAME for another\n"
    "  GET /api/boards  every board's state\n"
    "  GET /events      the live event stream (Server-Sent Events)\n"
    "  GET /metrics     every board in Prometheus's text format\n"
    "\n"
    "Options:\n"
    "  --board NAME=DIR       a board to show, named NAME (1 to 32 letters, digits\n"
    "                         or - . _), whose BELLWORT.CFG and BELLWORT.DRV are in\n"
    "                         DIR; repeat it for each board. Without it the current\n"
    "                         directory is the one board, named main\n"
    "  --listen ADDRESS:PORT  where to listen (default 127.0.0.1:8080); ADDRESS is\n"
    "                         an IPv4 address, an IPv6 address in brackets such as\n"
    "                         [::1], or localhost; PORT 0 takes any free port. Any\n"
    "                         address but loopback needs --token-file\n"
    "  --token-file FILE      requests must bring the token on the first line of\n"
    "                         FILE (16 or more letters, digits or - . _ ~ + / =),\n"
    "                         as \"Authorization: Bearer TOKEN\" or through the login\n"
    "                         page, which sets a cookie; FILE must be readable by\n"
    "                         its owner only (chmod 600)\n"
    "  --max-live N           live connections held at once, 1 to 10000 (default\n"
    "                         32); one more is answered 503\n"
    "  --max-requests N       requests a minute from one address, 1 to 1000000\n"
    "                         (default 600); more are answered 429\n"
    "  --no-inotify           read the node status file every second, as on a\n"
    "                         network file system that is not recognised as one\n"
    "  --help                 this text\n"
    "  --version              the version\n"
    "\n"
    "Drive mappings, as for the other programs:\n"
    "  BELLWORT.DRV           in the Bellwort directory: one \"X: /host/dir\" a line\n"
    "                         (# starts a comment) maps DOS drive X:, so names in\n"
    "                         BELLWORT.CFG like C:\\PCB\\MAIN\\USERNET.DAT are found\n"
    "                         there, each part matched without regard to case\n"
    "  BELLWORT_DRIVE_X=DIR   in the environment: drive X: is DIR, over the line\n"
    "                         of BELLWORT.DRV\n"
    "\n"
    "Exit status: 0 when stopped by SIGINT or SIGTERM; 1 when BELLWORT.CFG,\n"
    "BELLWORT.DRV or the node status file cannot be read at the start, or the\n"
    "address cannot be listened on; 2 for a wrong command line, a refused token file\n"
    "or a BELLWORT_ setting that no program knows.\n";

bool ListenAddress::loopback() const {
  if (address.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
    return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
  }
  if (address.ss_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
    if (IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr) && v6->sin6_addr.s6_addr[12] == 127;
  }
  return false;
}

std::optional<ListenAddress> ParseListenAddress(const std::string& text) {
  // The last colon, since an IPv6 address has colons of its own: "[::1]:8080" splits into "[::1]"
  // and 8080.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string host = text.substr(0, colon);
  const auto port = WholeNumber(text.substr(colon + 1), 0, 65535);
  if (!port) return std::nullopt;
  ListenAddress result;
  // This keeps the text as given, so localhost stays localhost here although address will hold
  // 127.0.0.1.
  result.text = text;
  if (host == "localhost") host = "127.0.0.1";
  // IPv6 needs the brackets: "::1:8080" falls through to the IPv4 part, where inet_pton refuses
  // it, as it does an empty host.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(static_cast<std::uint16_t>(*port));
    if (::inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6.sin6_addr) != 1) {
      return std::nullopt;
    }
    std::memcpy(&result.address, &v6, sizeof v6);
    // The size of the struct copied in, which is what socket calls such as bind expect for the
    // family.
    result.length = sizeof v6;
    return result;
  }
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  v4.sin_port = htons(static_cast<std::uint16_t>(*port));
  if (::inet_pton(AF_INET, host.c_str(), &v4.sin_addr) != 1) return std::nullopt;
  std::memcpy(&result.address, &v4, sizeof v4);
  result.length = sizeof v4;
  return result;
}

// Takes a Host header value, port and all. The port is dropped unread, so the form has to be
// checked first, as HostRefusal does with WellFormedHost.
bool LoopbackHost(std::string_view host) {
  std::string name;
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    const std::string_view rest = host.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return false;
    name = std::string(host.substr(0, close + 1));
  } else {
    name = std::string(host.substr(0, host.rfind(':')));
  }
  std::string lower;
  for (char c : name) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  // A final dot marks a fully qualified name and means the same host.
  if (lower == "localhost" || lower == "localhost.") return true;
  const auto address = ParseListenAddress(lower + ":0");
  return address && address->loopback();
}

std::string SocketAddressText(const sockaddr* address, bool withPort) {
  char text[INET6_ADDRSTRLEN] = "?";
  if (address == nullptr) return "?";
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    return withPort ? std::string(text) + ':' + std::to_string(ntohs(v4->sin_port)) : text;
  }
  if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    // Brackets come only with a port, to keep its colon apart from the address's own:
    // "[::1]:8080", but plain "::1".
    return withPort ? '[' + std::string(text) + "]:" + std::to_string(ntohs(v6->sin6_port)) : text;
  }
  return "?";
}

ParsedOptions ParseWebOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  WebOptions& options = parsed.options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string name = argument;
    std::optional<std::string> value;
    // Only long arguments are split, and at the first equals sign: "--board=main=/srv" gives
    // --board and "main=/srv".
    if (argument.rfind("--", 0) == 0 && argument.find('=') != std::string::npos) {
      name = argument.substr(0, argument.find('='));
      value = argument.substr(argument.find('=') + 1);
    }
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    if (name == "--version") {
      options.version = true;
      continue;
    }
    // With a value, as in --no-inotify=1, the argument falls through and is reported as unknown.
    if (name == "--no-inotify" && !value) {
      options.noInotify = true;
      continue;
    }
    const bool takesValue = name == "--listen" || name == "--token-file" || name == "--max-live" ||
                            name == "--max-requests" || name == "--board";
    if (!takesValue) {
      parsed.error = "unknown argument " + argument;
      return parsed;
    }
    if (!value) {
      if (i + 1 >= arguments.size()) {
        parsed.error = name + " needs a value";
        return parsed;
      }
      // Stepping i past the value keeps the loop from reading it as an argument.
      value = arguments[++i];
    }
    if (name == "--listen") {
      // Parsed here only as a check; the text is what is kept. A repeated --listen replaces the
      // one before, while each --board adds to the list.
      if (!ParseListenAddress(*value)) {
        parsed.error =
            "--listen " + *value + ": not ADDRESS:PORT (for example 127.0.0.1:8080 or [::1]:8080)";
        return parsed;
      }
      options.listen = *value;
    } else if (name == "--token-file") {
      options.tokenFile = *value;
    } else if (name == "--board") {
      parsed.error = ParseBoard(*value, options.boards);
      if (!parsed.error.empty()) return parsed;
    } else if (name == "--max-live") {
      const auto number = WholeNumber(*value, 1, 10000);
      if (!number) {
        parsed.error = "--max-live " + *value + ": not a number from 1 to 10000";
        return parsed;
      }
      options.maxLive = *number;
    } else {
      // takesValue leaves only --max-requests for this last branch, so an option added to that
      // list needs a branch of its own above.
      const auto number = WholeNumber(*value, 1, 1000000);
      if (!number) {
        parsed.error = "--max-requests " + *value + ": not a number from 1 to 1000000";
        return parsed;
      }
      options.maxRequests = *number;
    }
  }
  return parsed;
}

}  // namespace bellwort
