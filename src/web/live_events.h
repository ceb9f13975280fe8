// What the live streams are told: after a read of a board nothing when no node changed, the
// whole board when its node count, layout or readability changed, and otherwise only the
// nodes that changed, so a change costs its own bytes, not the board's; and the heartbeat
// with every board's reads. A stream that opens (or opens again) gets every board whole.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "web/board_view.h"
#include "web/board_watch.h"

namespace bellwort {

struct LiveEvent {
  std::string name;  // board, change or reads
  std::string data;  // one line of JSON
};

// The event after a read; wholeJson gives the board's whole JSON (made once, and shared with
// GET /api/nodes) when it is needed.
std::optional<LiveEvent> EventAfterRead(const BoardView& board, const BoardChange& change,
                                        const std::function<const std::string&()>& wholeJson);

// The heartbeat: the server's time and each board's reads counter and time of its last read.
LiveEvent Heartbeat(const std::vector<const BoardView*>& boards, std::int64_t now);

}  // namespace bellwort
