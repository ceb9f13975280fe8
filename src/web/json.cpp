/*
 * Turns board views into JSON text by appending to a string, with no tree in between. BoardHead
 * opens an object and leaves it open; BoardJson, ChangeJson and BoardStateJson each add their own
 * "nodes" and close it. Texts go through JsonString before AppendField places them, because
 * AppendField writes its value unchanged.
 */
#include "web/json.h"

#include <ctime>

namespace bellwort {

namespace {

void AppendHex4(std::string& out, unsigned value) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

// The value must already be valid JSON, quotes included for a string. The object must have been
// opened first, since the last character decides the comma: only right after the opening brace is
// none written.
void AppendField(std::string& out, std::string_view key, const std::string& jsonValue) {
  if (out.back() != '{') out += ',';
  out += JsonString(key);
  out += ':';
  out += jsonValue;
}

std::string Bool(bool value) {
  return value ? "true" : "false";
}

// The fields every message of the board carries.
std::string BoardHead(const BoardView& board) {
  std::string out = "{";
  AppendField(out, "board", JsonString(board.board));
  AppendField(out, "layout", JsonString(board.layout));
  AppendField(out, "reads", std::to_string(board.reads));
  AppendField(out, "readAt", board.readAt > 0 ? JsonString(IsoTime(board.readAt)) : "null");
  AppendField(out, "error", board.error.empty() ? "null" : JsonString(board.error));
  std::string banner = "[";
  for (const std::string& line : BannerLines(board)) {
    // A length of 1 means only the opening bracket is there, so the first line gets no comma.
    if (banner.size() > 1) banner += ',';
    banner += JsonString(line);
  }
  AppendField(out, "banner", banner + "]");
  return out;
}

}  // namespace

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // The cases that write an escape continue with the next byte of the text; only the default
    // leaves the switch and reaches the checks below.
    switch (byte) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      // Markup characters never stand as themselves, so the JSON is safe in any page too.
      case '<':
      case '>':
      case '&':
      case '\'': AppendHex4(out, byte); continue;
      default: break;
    }
    if (byte < 0x20 || byte == 0x7F) {
      AppendHex4(out, byte);
      continue;
    }
    // U+2028 and U+2029 end a line in JavaScript source.
    if (byte == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ||
         static_cast<unsigned char>(utf8[i + 2]) == 0xA9)) {
      // The last byte carries the low bits: for E2 80 A8 this is 0x2000 + 0xA8 - 0x80 = 0x2028.
      // The index then moves on by two, and the loop's own step passes the third byte.
      AppendHex4(out, 0x2000u + static_cast<unsigned char>(utf8[i + 2]) - 0x80u);
      i += 2;
      continue;
    }
    out += static_cast<char>(byte);
  }
  out += '"';
  return out;
}

std::string NodeJson(const NodeView& node) {
  std::string out = "{";
  AppendField(out, "node", std::to_string(node.node));
  AppendField(out, "status", JsonString(node.status));
  AppendField(out, "statusText", JsonString(node.statusText));
  AppendField(out, "name", JsonString(node.name));
  AppendField(out, "city", JsonString(node.city));
  // Operation, message and watchedAs are left out when absent, not written as null; "watched" is
  // there either way.
  if (node.operation) AppendField(out, "operation", JsonString(*node.operation));
  if (node.message) AppendField(out, "message", JsonString(*node.message));
  AppendField(out, "callerText", JsonString(node.callerText));
  AppendField(out, "active", Bool(node.active));
  AppendField(out, "paging", Bool(node.paging));
  AppendField(out, "watched", Bool(node.watchedAs.has_value()));
  if (node.watchedAs) AppendField(out, "watchedAs", JsonString(*node.watchedAs));
  out += '}';
  return out;
}

std::string BoardJson(const BoardView& board) {
  std::string out = BoardHead(board);
  out += ",\"nodes\":[";
  for (std::size_t i = 0; i < board.nodes.size(); ++i) {
    if (i > 0) out += ',';
    out += NodeJson(board.nodes[i]);
  }
  out += "]}";
  return out;
}

std::string ChangeJson(const BoardView& board, const std::vector<int>& changedNodes) {
  std::string out = BoardHead(board);
  out += ",\"nodes\":[";
  // A flag rather than the loop position decides the comma, because the first numbers may be
  // skipped.
  bool first = true;
  for (int n : changedNodes) {
    // Node numbers count from 1 and the vector from 0. With three nodes, the numbers 0, 2 and 4
    // yield only the element at index 1.
    if (n < 1 || static_cast<std::size_t>(n) > board.nodes.size()) continue;
    if (!first) out += ',';
    first = false;
    out += NodeJson(board.nodes[static_cast<std::size_t>(n - 1)]);
  }
  out += "]}";
  return out;
}

std::string BoardStateJson(const BoardView& board) {
  const BoardCounts counts = CountNodes(board);
  std::string out = BoardHead(board);
  // Here "nodes" is a count, while in BoardJson and ChangeJson the same key holds an array.
  AppendField(out, "nodes", std::to_string(board.nodes.size()));
  AppendField(out, "inUse", std::to_string(counts.inUse));
  AppendField(out, "noCaller", std::to_string(counts.noCaller));
  AppendField(out, "inactive", std::to_string(counts.inactive));
  AppendField(out, "paging", std::to_string(counts.paging));
  AppendField(out, "watched", std::to_string(counts.watched));
  return out + "}";
}

std::string ReadsJson(const BoardView& board) {
  std::string out = "{";
  AppendField(out, "board", JsonString(board.board));
  AppendField(out, "reads", std::to_string(board.reads));
  AppendField(out, "readAt", board.readAt > 0 ? JsonString(IsoTime(board.readAt)) : "null");
  return out + "}";
}

// The closing Z is literal text and holds because gmtime_r breaks the time down in UTC. Zero gives
// 1970-01-01T00:00:00Z, so callers with a readAt of zero write null instead.
std::string IsoTime(std::int64_t secondsSinceEpoch) {
  const auto seconds = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace bellwort
