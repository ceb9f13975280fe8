/*
 * Builds both pages as strings on a shared head, which leaves the title and the script to each
 * page. The node page writes the present state of the board straight into the markup, so it can be
 * read before its script runs; the login page loads no script and posts the token as a form field.
 * Board texts and messages pass through HtmlEscape at the point where they are inserted.
 */
#include "web/html_page.h"

#include <ctime>

namespace bellwort {

namespace {

constexpr std::string_view kHead =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<link rel=\"stylesheet\" href=\"/app.css\">\n";

// Uses the time zone of the server, not that of the browser.
std::string LocalClock(std::int64_t secondsSinceEpoch) {
  const auto seconds = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

std::string Row(const NodeView& node, bool withOperation) {
  std::string classes;
  if (!node.active) classes += " inactive";
  if (node.paging) classes += " paging";
  if (node.watchedAs) classes += " watched";
  std::string row = "<tr id=\"node-" + std::to_string(node.node) + "\" data-node=\"" +
                    std::to_string(node.node) + "\"";
  // Each class was added with a blank in front, so " inactive watched" loses its first character
  // here.
  if (!classes.empty()) row += " class=\"" + classes.substr(1) + "\"";
  row += "><td class=\"number\">" + std::to_string(node.node) + "</td><td class=\"status\">" +
         HtmlEscape(node.statusText) + "</td><td class=\"user\">" + HtmlEscape(node.callerText) +
         "</td>";
  if (withOperation) {
    row += "<td class=\"operation\">" + HtmlEscape(node.operation.value_or("")) + "</td>";
  }
  return row + "</tr>\n";
}

}  // namespace

// Works byte by byte, which leaves longer UTF-8 characters whole: their bytes are all 0x80 or
// above and match none of the five cases. Text must pass through once only, since a second pass
// would turn "&lt;" into "&amp;lt;".
std::string HtmlEscape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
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
  bool withOperation = false;
  // One node with an operation, even an empty one, turns the column on for the whole table, so the
  // heading and every row have the same number of cells.
  for (const NodeView& node : board.nodes) withOperation = withOperation || node.operation;
  std::string page(kHead);
  page +=
      "<title>Bellwort nodes</title>\n"
      "<script src=\"/app.js\" defer></script>\n"
      "</head>\n"
      "<body>\n"
      "<header>\n"
      "<h1>Bellwort v4.0 Node Monitor</h1>\n"
      "<p class=\"meta\"><span id=\"reads\">Reads: " +
      std::to_string(board.reads) + "</span> <span id=\"read-time\">";
  // Zero means that the board has not been read yet; the span then stays empty.
  if (board.readAt > 0) page += "read at " + LocalClock(board.readAt);
  page +=
      "</span> <span id=\"connection\" class=\"connection lost\">Not live yet</span></p>\n"
      "</header>\n";
  page += "<p id=\"error\" class=\"error\"";
  // The paragraph is written in any case and merely hidden, so its id is on the page even when
  // there is no error. The banner below is handled the same way.
  if (board.error.empty()) page += " hidden";
  page += ">" + HtmlEscape(board.error) + "</p>\n";
  const std::vector<std::string> banner = BannerLines(board);
  page += "<div id=\"banner\" class=\"banner\" role=\"alert\"";
  if (banner.empty()) page += " hidden";
  page += ">";
  for (const std::string& line : banner) page += "<p>" + HtmlEscape(line) + "</p>";
  page += "</div>\n";
  page += "<table id=\"nodes\"";
  if (withOperation) page += " class=\"with-operation\"";
  page +=
      "><thead><tr><th class=\"number\">#</th><th class=\"status\">Status</th>"
      "<th class=\"user\">User</th>";
  if (withOperation) page += "<th class=\"operation\">Operation</th>";
  page += "</tr></thead>\n<tbody>\n";
  for (const NodeView& node : board.nodes) page += Row(node, withOperation);
  page +=
      "</tbody></table>\n"
      "<noscript><p class=\"error\">Live updates need JavaScript; reload the page to see the "
      "board as it is now.</p></noscript>\n"
      "</body>\n</html>\n";
  return page;
}

std::string LoginPage(std::string_view message) {
  std::string page(kHead);
  page +=
      "<title>Bellwort: log in</title>\n"
      "</head>\n"
      "<body class=\"login\">\n"
      "<h1>Bellwort v4.0 Node Monitor</h1>\n";
  if (!message.empty()) page += "<p class=\"error\">" + HtmlEscape(message) + "</p>\n";
  page +=
      "<form method=\"post\" action=\"/login\">\n"
      "<label for=\"token\">Access token</label>\n"
      "<input id=\"token\" name=\"token\" type=\"password\" autocomplete=\"current-password\" "
      "required autofocus>\n"
      "<button type=\"submit\">Log in</button>\n"
      "</form>\n"
      "</body>\n</html>\n";
  return page;
}

}  // namespace bellwort
