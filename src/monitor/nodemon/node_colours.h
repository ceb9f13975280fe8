// The colours only the node monitor screen uses, beside the shared ones of toolkit/screen.h.
#pragma once

namespace bellwort::node_attr {

inline constexpr int kHeader = 9;       // the column header and the reads counter
inline constexpr int kStatus = 30;      // messages on the status window's line
inline constexpr int kSelection = 112;  // the highlight bar and the scroll bar

}  // namespace bellwort::node_attr
