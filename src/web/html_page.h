// The HTML of the web view: the node page as first served (the script then keeps it live)
// and the login page. Every text from the board is escaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "web/board_view.h"

namespace bellwort {

// Text made safe for element content and for quoted attribute values.
std::string HtmlEscape(std::string_view utf8);

// The node page, with every board as it is now, each in a section of its own.
std::string NodePage(const std::vector<const BoardView*>& boards);
// The page of one board.
std::string NodePage(const BoardView& board);

// The page that asks for the access token; message (plain text) is shown above the field.
std::string LoginPage(std::string_view message);

}  // namespace bellwort
