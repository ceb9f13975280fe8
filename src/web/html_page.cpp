/*
 * Builds the node page and the login page as strings, appended piece by piece to a shared opening.
 * NodePage writes one button per board and then one section per board; both take their ids from
 * the same index-based prefix, which ties a button to its section and keeps the ids of different
 * boards apart. Texts from a board pass through HtmlEscape on their way in, while numbers and
 * prefixes go in as they are. Nothing is kept between calls.
 */
#include "web/html_page.h"

#include <ctime>

namespace bellwort {

namespace {

// Leaves the head element open: each page adds its own title, and NodePage its script, before
// closing it.
constexpr std::string_view kHead =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<link rel=\"stylesheet\" href=\"/app.css\">\n";

// Gives the time of day in the server's own time zone, without a date, whereas the JSON carries
// UTC.
std::string LocalClock(std::int64_t secondsSinceEpoch) {
  const auto seconds = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

std::string Row(const NodeView& node, bool withOperation, const std::string& prefix) {
  // Each class is added with a blank before it and the first blank is cut off below, so " inactive
  // paging" becomes "inactive paging". With no class the attribute is left out.
  std::string classes;
  if (!node.active) classes += " inactive";
  if (node.paging) classes += " paging";
  if (node.watchedAs) classes += " watched";
  std::string row = "<tr id=\"" + prefix + "node-" + std::to_string(node.node) + "\" data-node=\"" +
                    std::to_string(node.node) + "\"";
  if (!classes.empty()) row += " class=\"" + classes.substr(1) + "\"";
  row += "><td class=\"number\">" + std::to_string(node.node) + "</td><td class=\"status\">" +
         HtmlEscape(node.statusText) + "</td><td class=\"user\">" + HtmlEscape(node.callerText) +
         "</td>";
  // Decided for the whole table, so a node without an operation still gets an empty cell and its
  // columns stay in line with the header.
  if (withOperation) {
    row += "<td class=\"operation\">" + HtmlEscape(node.operation.value_or("")) + "</td>";
  }
  return row + "</tr>\n";
}

// The ids of the first board's elements stand alone; the others' carry a prefix.
std::string Prefix(std::size_t index) {
  // For the section's id, index 0 gives "board" and index 1 gives "b1-board".
  return index == 0 ? std::string() : "b" + std::to_string(index) + "-";
}

// One board: its name, reads, error, banner and node table, in a section of its own.
std::string BoardSection(const BoardView& board, std::size_t index) {
  const std::string prefix = Prefix(index);
  bool withOperation = false;
  // One node with an operation is enough to give the table the extra column.
  for (const NodeView& node : board.nodes) withOperation = withOperation || node.operation;
  // Escaped once here for use both in attributes and as text; a second escape would show entities
  // on the page.
  const std::string name = HtmlEscape(board.board);
  std::string page = "<section class=\"board\" id=\"" + prefix + "board\" data-board=\"" + name +
                     "\" aria-labelledby=\"" + prefix + "title\">\n<h2 id=\"" + prefix +
                     "title\">" + name + "</h2>\n";
  page += "<p class=\"meta\"><span id=\"" + prefix +
          "reads\">Reads: " + std::to_string(board.reads) + "</span> <span id=\"" + prefix +
          "read-time\">";
  if (board.readAt > 0) page += "read at " + LocalClock(board.readAt);
  page += "</span></p>\n";
  page += "<p id=\"" + prefix + "stale\" class=\"stale\" hidden></p>\n";
  // The error and banner elements are written even when empty, only hidden, so their ids are
  // present whatever the board's state.
  page += "<p id=\"" + prefix + "error\" class=\"error\"";
  if (board.error.empty()) page += " hidden";
  page += ">" + HtmlEscape(board.error) + "</p>\n";
  const std::vector<std::string> banner = BannerLines(board);
  page += "<div id=\"" + prefix + "banner\" class=\"banner\" role=\"alert\"";
  if (banner.empty()) page += " hidden";
  page += ">";
  for (const std::string& line : banner) page += "<p>" + HtmlEscape(line) + "</p>";
  page += "</div>\n";
  page += "<table id=\"" + prefix + "nodes\"";
  if (withOperation) page += " class=\"with-operation\"";
  page += "><caption class=\"hidden-caption\">The nodes of " + name +
          "</caption><thead><tr><th class=\"number\">#</th>"
          "<th class=\"status\">Status</th><th class=\"user\">User</th>";
  if (withOperation) page += "<th class=\"operation\">Operation</th>";
  page += "</tr></thead>\n<tbody>\n";
  for (const NodeView& node : board.nodes) page += Row(node, withOperation, prefix);
  page += "</tbody></table>\n</section>\n";
  return page;
}

}  // namespace

std::string HtmlEscape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // A single pass, so the ampersand of an entity just written is not escaped again. The bytes of
  // multi-byte UTF-8 characters never equal these ASCII ones and pass unchanged.
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string NodePage(const BoardView& board) {
  return NodePage(std::vector<const BoardView*>{&board});
}

std::string NodePage(const std::vector<const BoardView*>& boards) {
  std::string page(kHead);
  page +=
      "<title>Bellwort nodes</title>\n"
      "<script src=\"/app.js\" defer></script>\n"
      "</head>\n"
      "<body>\n"
      "<header>\n"
      "<h1>Bellwort v4.0 Node Monitor</h1>\n"
      "<p class=\"meta\"><span id=\"connection\" class=\"connection lost\">Not live yet</span> "
      "<span id=\"last-data\"></span></p>\n";
  // On a phone one board shows at a time; these buttons choose it.
  page += "<nav id=\"board-choice\" aria-label=\"Boards\"";
  // With fewer than two boards there is nothing to choose, so the buttons are hidden rather than
  // left out.
  if (boards.size() < 2) page += " hidden";
  page += ">";
  for (std::size_t i = 0; i < boards.size(); ++i) {
    // The data-section value must equal the id BoardSection gives the same index, or the button
    // names no section.
    page += "<button type=\"button\" data-section=\"" + Prefix(i) + "board\" aria-pressed=\"" +
            (i == 0 ? "true" : "false") + "\">" + HtmlEscape(boards[i]->board) + "</button>";
  }
  page += "</nav>\n</header>\n<main id=\"boards\">\n";
  for (std::size_t i = 0; i < boards.size(); ++i) page += BoardSection(*boards[i], i);
  page +=
      "<noscript><p class=\"error\">Live updates need JavaScript; reload the page to see the "
      "board as it is now.</p></noscript>\n"
      "</main>\n"
      "</body>\n</html>\n";
  return page;
}

std::string LoginPage(std::string_view message) {
  std::string page(kHead);
  page +=
      "<title>Bellwort: log in</title>\n"
      "</head>\n"
      "<body class=\"login\">\n"
      "<header><h1>Bellwort v4.0 Node Monitor</h1></header>\n"
      "<main>\n";
  if (!message.empty()) page += "<p class=\"error\">" + HtmlEscape(message) + "</p>\n";
  page +=
      "<form method=\"post\" action=\"/login\">\n"
      "<label for=\"token\">Access token</label>\n"
      "<input id=\"token\" name=\"token\" type=\"password\" autocomplete=\"current-password\" "
      "required autofocus>\n"
      "<button type=\"submit\">Log in</button>\n"
      "</form>\n"
      "</main>\n"
      "</body>\n</html>\n";
  return page;
}

}  // namespace bellwort
