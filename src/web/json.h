// The JSON of the web view: the node list of GET /api/nodes and the messages of the live
// event stream. Strings are escaped so that the text can also stand inside HTML.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "web/board_view.h"

namespace bellwort {

// A JSON string literal, quotes included, of UTF-8 text.
std::string JsonString(std::string_view utf8);

// One node as a JSON object.
std::string NodeJson(const NodeView& node);

// The whole board: layout, reads, readAt, error and every node.
std::string BoardJson(const BoardView& board);

// The board with only the given nodes, for a message that tells what changed.
std::string ChangeJson(const BoardView& board, const std::vector<int>& changedNodes);

// A board's state without its nodes, for GET /api/boards: the head, and how many nodes are in
// use, without a caller and inactive.
std::string BoardStateJson(const BoardView& board);

// Only the reads counter and the time of the last read.
std::string ReadsJson(const BoardView& board);

// The ISO 8601 UTC time of seconds since the epoch, e.g. 2026-12-23T15:04:05Z.
std::string IsoTime(std::int64_t secondsSinceEpoch);

}  // namespace bellwort
