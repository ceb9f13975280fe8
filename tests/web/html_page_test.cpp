// The HTML of the web view: escaping, and the node page as first served.
#include "web/html_page.h"

#include <gtest/gtest.h>

#include <string>

#include "monitor/nodemon/node_fixtures.h"
#include "platform/codecs/cp437.h"
#include "web_fixtures.h"

namespace bellwort {
namespace {

using testing::web::Caller;
using testing::web::Idle;
using testing::web::Record;

// The characters between the opening and the closing tag of the cell of class cls in row
// node-n, with the page's entities turned back.
std::string CellText(const std::string& page, int node, const std::string& cls) {
  // The closing quote belongs to the search: without it, node 1 would also match the row of node
  // 12. Rows of a second board have ids beginning with "b1-", so this finds rows of the first
  // board only.
  const std::size_t row = page.find("<tr id=\"node-" + std::to_string(node) + "\"");
  if (row == std::string::npos) return "(no row)";
  const std::string open = "<td class=\"" + cls + "\">";
  const std::size_t start = page.find(open, row) + open.size();
  const std::size_t end = page.find("</td>", start);
  std::string text = page.substr(start, end - start);
  // Raw markup is looked for before the entities are turned back, since afterwards a "<" from
  // "&lt;" could not be told from a real tag.
  if (text.find('<') != std::string::npos || text.find('>') != std::string::npos) {
    return "(markup in the cell: " + text + ")";
  }
  // "&amp;" comes last. The escaped form of the text "&lt;" is "&amp;lt;", which must come back as
  // "&lt;"; with "&amp;" first, the next step would make it "<".
  const std::pair<std::string, std::string> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) {
      text.replace(at, entity.size(), character);
    }
  }
  return text;
}

// Nodes are numbered from 1 in the order of the records, and each record is checked against the
// same watch list. The head is fixed, so a page can be searched for "Reads: 3".
BoardView BoardOf(std::initializer_list<std::string> records, const WatchList& watch = {}) {
  BoardView board;
  board.layout = "53-byte";
  board.reads = 3;
  board.readAt = 1798037045;
  int n = 0;
  for (const std::string& record : records) board.nodes.push_back(ViewOfRecord(++n, record, watch));
  return board;
}

TEST(HtmlEscape, TurnsEveryMarkupCharacterIntoItsEntity) {
  EXPECT_EQ(HtmlEscape("<script>alert(1)</script>"), "&lt;script&gt;alert(1)&lt;/script&gt;");
  EXPECT_EQ(HtmlEscape("A&B \"q\" 'a'"), "A&amp;B &quot;q&quot; &#39;a&#39;");
  // An entity in the input is plain text like the rest, so its ampersand is escaped again. Leaving
  // it alone would show "&" where the text said "&amp;".
  EXPECT_EQ(HtmlEscape("&amp;"), "&amp;amp;");
  EXPECT_EQ(HtmlEscape("plain \xE2\x96\x91"), "plain \xE2\x96\x91");
}

TEST(NodePage, EveryByteOfANameAndCityIsShownAsItsGlyphAndNeverAsMarkup) {
  // The byte stands between two letters in the name and first in the city, so trimming at either
  // place would show. Byte 0x3C makes the name "A<Z" and must give the cell "A<Z (<X)".
  for (int byte = 0; byte < 256; ++byte) {
    const char b = static_cast<char>(byte);
    const std::string name = std::string("A") + b + "Z";
    const std::string city = std::string(1, b) + "X";
    const std::string page = NodePage(BoardOf({Caller(name, "O", city)}));
    // This looks at the whole page, not just the cell: a newline is the one control character it
    // may hold.
    for (char c : page) {
      const auto u = static_cast<unsigned char>(c);
      ASSERT_FALSE((u < 0x20 && c != '\n') || u == 0x7F) << "byte " << byte;
    }
    // The expected text comes from the code page 437 table, so byte 0x82 must show as é and the
    // control bytes as the glyphs of that set.
    const std::string glyph = Cp437GlyphUtf8(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(CellText(page, 1, "user"), "A" + glyph + "Z (" + glyph + "X)") << byte;
  }
}

TEST(NodePage, AHostileNameStaysTextAndTheOnlyScriptIsTheProgramsOwn) {
  const std::string page =
      NodePage(BoardOf({Idle(), Caller("<script>alert(1)</script>", "P", "\"><img src=x>")}));
  // Had the name or city reached the page as raw tags, CellText would answer with its "(markup in
  // the cell" text and this would fail.
  EXPECT_EQ(CellText(page, 2, "user"), "<script>alert(1)</script> (\"><img src=x>)");
  std::size_t scripts = 0;
  // Stepping one past each match lets the search go on to the next. "</script" does not count,
  // because a slash follows its "<".
  for (std::size_t at = 0; (at = page.find("<script", at)) != std::string::npos; ++at) ++scripts;
  EXPECT_EQ(scripts, 1u);
  EXPECT_NE(page.find("<script src=\"/app.js\" defer></script>"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  // The banner repeats the caller's name outside the table, so it has to be escaped there as well.
  EXPECT_NE(page.find("<p>&lt;script&gt;alert(1)&lt;/script&gt; is Paging Sysop on node: 2</p>"),
            std::string::npos);
}

TEST(NodePage, ShowsTheNodesAsTheMonitorDoesWithTheirMarks) {
  // The four records give one row of each kind: inactive, paging, watched through the entry MARY,
  // and idle.
  const std::string page = NodePage(BoardOf(
      {Record("A", "  ", "", ""), Caller("JOHN SMITH", "P"), Caller("MARY JONES", "12"), Idle()},
      {"MARY"}));
  EXPECT_NE(page.find("<tr id=\"node-1\" data-node=\"1\" class=\"inactive\">"), std::string::npos);
  EXPECT_EQ(CellText(page, 1, "status"), "(Inactive Node)");
  EXPECT_NE(page.find("<tr id=\"node-2\" data-node=\"2\" class=\"paging\">"), std::string::npos);
  EXPECT_EQ(CellText(page, 2, "status"), "Paging the Sysop");
  EXPECT_EQ(CellText(page, 2, "user"), "JOHN SMITH (BOSTON)");
  // The status "12" is a node number here and is spelled out as a chat with that node. The mark of
  // this row comes from the watch list, not from the status.
  EXPECT_NE(page.find("<tr id=\"node-3\" data-node=\"3\" class=\"watched\">"), std::string::npos);
  EXPECT_EQ(CellText(page, 3, "status"), "Chatting with Node 12");
  // An idle node has no mark, and then the class attribute is left out altogether rather than left
  // empty.
  EXPECT_NE(page.find("<tr id=\"node-4\" data-node=\"4\">"), std::string::npos);
  EXPECT_EQ(CellText(page, 4, "status"), "No caller online");
  EXPECT_EQ(CellText(page, 4, "user"), "");
  // The page to the sysop comes before the watched caller. The second line names the watch list's
  // entry, MARY, not the caller's full name, MARY JONES.
  EXPECT_NE(page.find("<p>JOHN SMITH is Paging Sysop on node: 2</p><p>MARY Found on Node: 3</p>"),
            std::string::npos);
  EXPECT_NE(page.find("<span id=\"reads\">Reads: 3</span>"), std::string::npos);
  // These records carry no operation, so the word may not appear anywhere, the table's head
  // included.
  EXPECT_EQ(page.find("Operation"), std::string::npos);
  // Without an error the paragraph is still in the page, empty and hidden.
  EXPECT_NE(page.find("<p id=\"error\" class=\"error\" hidden></p>"), std::string::npos);
}

TEST(NodePage, AFileThatRecordsOperationsGetsAnOperationColumn) {
  BoardView board;
  board.layout = "15.x";
  board.nodes.push_back(ViewOfNode(
      1,
      DecodePcboard15Record(
          testing::nodemon::Record15({"D", true, "MARY", "ALBANY", "<TW2002>", ""}), true, false),
      true, {}));
  const std::string page = NodePage(board);
  EXPECT_NE(page.find("<table id=\"nodes\" class=\"with-operation\">"), std::string::npos);
  EXPECT_NE(page.find("<th class=\"operation\">Operation</th>"), std::string::npos);
  // The operation is text from the file too: its angle brackets must arrive as entities, or
  // CellText would report markup.
  EXPECT_EQ(CellText(page, 1, "operation"), "<TW2002>");
  EXPECT_EQ(CellText(page, 1, "status"), "Out to DOS - in a Door");
}

TEST(LoginPage, AsksForTheTokenAndEscapesItsMessage) {
  const std::string page = LoginPage("Wrong <token>");
  EXPECT_NE(page.find("<form method=\"post\" action=\"/login\">"), std::string::npos);
  EXPECT_NE(page.find("name=\"token\" type=\"password\""), std::string::npos);
  EXPECT_NE(page.find("Wrong &lt;token&gt;"), std::string::npos);
  // The login page carries no script at all, not even the program's own.
  EXPECT_EQ(page.find("<script"), std::string::npos);
}

}  // namespace
}  // namespace bellwort

namespace bellwort {
namespace {

TEST(NodePage, ShowsEveryBoardInItsSectionWithItsBannerAndAChoiceForPhones) {
  BoardView first;
  first.board = "main";
  // A record of 53 blanks gives a node without a caller, so the first board has nothing for its
  // banner.
  first.nodes.push_back(ViewOfRecord(1, std::string(53, ' '), {}));
  BoardView second;
  second.board = "<second>";
  NodeView paging = ViewOfRecord(1, std::string(53, ' '), {});
  // The mark and the name are set on the view itself; the banner must be made from these fields,
  // as the blank record holds neither.
  paging.paging = true;
  paging.name = "JANE";
  second.nodes = {paging};
  const std::string page = NodePage(std::vector<const BoardView*>{&first, &second});
  EXPECT_NE(page.find("<main id=\"boards\">"), std::string::npos);
  // A missing "</header>" fails here too, since npos is greater than any position. A missing
  // "<main" would pass, which is why the line before looks for it.
  EXPECT_LT(page.find("</header>"), page.find("<main"));
  EXPECT_LT(page.find("<noscript>"), page.find("</main>"));
  EXPECT_NE(page.find("<section class=\"board\" id=\"board\" data-board=\"main\""),
            std::string::npos);
  EXPECT_NE(page.find("<section class=\"board\" id=\"b1-board\" data-board=\"&lt;second&gt;\""),
            std::string::npos);
  EXPECT_NE(page.find("<h2 id=\"b1-title\">&lt;second&gt;</h2>"), std::string::npos);
  // The first board keeps the plain ids that a page with a single board has. The second puts "b1-"
  // before each of its ids, so that node 1 of both boards can stand in one page without a
  // duplicate id.
  EXPECT_NE(page.find("<tr id=\"node-1\""), std::string::npos);
  EXPECT_NE(page.find("<tr id=\"b1-node-1\" data-node=\"1\""), std::string::npos);
  EXPECT_NE(page.find("<div id=\"banner\" class=\"banner\" role=\"alert\" hidden></div>"),
            std::string::npos);
  EXPECT_NE(page.find("<div id=\"b1-banner\" class=\"banner\" role=\"alert\"><p>JANE is Paging "
                      "Sysop on node: 1</p></div>"),
            std::string::npos);
  EXPECT_NE(page.find("<nav id=\"board-choice\" aria-label=\"Boards\"><button"), std::string::npos);
  // The button's data-section is the id of the section it belongs to, and the board's name is
  // escaped here as in the title.
  EXPECT_NE(page.find("data-section=\"b1-board\" aria-pressed=\"false\">&lt;second&gt;</button>"),
            std::string::npos);
  // One board needs no choice.
  EXPECT_NE(NodePage(first).find("<nav id=\"board-choice\" aria-label=\"Boards\" hidden>"),
            std::string::npos);
}

}  // namespace
}  // namespace bellwort
