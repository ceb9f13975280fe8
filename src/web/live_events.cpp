/*
 * Chooses the message that follows a read of a board and builds the periodic heartbeat, both as a
 * name with JSON data.
 */
#include "web/live_events.h"

#include "web/json.h"

namespace bellwort {

std::optional<LiveEvent> EventAfterRead(const BoardView& board, const BoardChange& change,
                                        const std::function<const std::string&()>& wholeJson) {
  if (!change.any()) return std::nullopt;
  // Tested before the node list is used; wholeJson is called only here, so smaller changes never
  // ask for the whole board.
  if (change.whole) return LiveEvent{"board", wholeJson()};
  return LiveEvent{"change", ChangeJson(board, change.nodes)};
}

LiveEvent Heartbeat(const std::vector<const BoardView*>& boards, std::int64_t now) {
  std::string beat = "{\"at\":" + JsonString(IsoTime(now)) + ",\"boards\":[";
  for (std::size_t i = 0; i < boards.size(); ++i) {
    if (i > 0) beat += ',';
    beat += ReadsJson(*boards[i]);
  }
  return {"reads", beat + "]}"};
}

}  // namespace bellwort
