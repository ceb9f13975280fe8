// The JSON of the web view: string escaping, the node fields, every byte of a name and city.
#include "web/json.h"

#include <gtest/gtest.h>

#include <string>

#include "json_reader.h"
#include "monitor/nodemon/node_fixtures.h"
#include "platform/codecs/cp437.h"
#include "web/board_view.h"
#include "web_fixtures.h"

namespace bellwort {
namespace {

using testing::web::Caller;
using testing::web::Idle;
using testing::web::JsonReader;
using testing::web::Record;

TEST(JsonString, EscapesWhatJsonAndHtmlNeedAndKeepsTheRest) {
  struct Case {
    std::string text;
    std::string json;
  };
  // The texts with control bytes are built with their length. From a bare literal "\0" the string
  // would be empty, and the case would test nothing.
  const Case cases[] = {
      {"JOHN SMITH", "\"JOHN SMITH\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\PCB", "\"C:\\\\PCB\""},
      {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
      {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
      {std::string("\0", 1), "\"\\u0000\""},
      {"<script>", "\"\\u003cscript\\u003e\""},
      {"A&B's", "\"A\\u0026B\\u0027s\""},
      {"\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\""},
      {"\xE2\x96\x91 \xC3\xA9", "\"\xE2\x96\x91 \xC3\xA9\""},  // glyphs pass as UTF-8
      {"", "\"\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonString(c.text), c.json) << c.text;
    // Reading the result back guards against a slip in the expected column: an escape that is
    // wrong there and in the writer alike would not give the text again.
    EXPECT_EQ(JsonReader::Parse(JsonString(c.text)).text(), c.text) << c.text;
  }
}

// Both layouts go through the same checks, because each has its own decoder before the shared
// NodeJson.
TEST(NodeJson, EveryByteOfANameAndCityComesBackAsItsGlyphInBothLayouts) {
  for (const bool pcboard15 : {false, true}) {
    for (int byte = 0; byte < 256; ++byte) {
      const char b = static_cast<char>(byte);
      const std::string name = std::string("A") + b + "Z";
      // The byte stands first and again in the middle, so the city shows both a lost leading
      // character and a text cut short.
      const std::string city = std::string(1, b) + "TOWN" + b + "X";
      const NodeView view =
          pcboard15 ? ViewOfNode(1,
                                 DecodePcboard15Record(
                                     testing::nodemon::Record15({"P", true, name, city, "", ""}),
                                     true, false),
                                 true, {})
                    : ViewOfRecord(1, Caller(name, "P", city), {});
      const std::string json = NodeJson(view);
      // This goes over the whole object, keys and status text included. None of these characters
      // may appear raw, even where JSON itself would allow them.
      for (char c : json) {
        const auto u = static_cast<unsigned char>(c);
        ASSERT_FALSE(u < 0x20 || u == 0x7F || c == '<' || c == '>' || c == '&')
            << "byte " << byte << " gave " << json;
      }
      const auto node = JsonReader::Parse(json);
      const std::string glyph = Cp437GlyphUtf8(static_cast<std::uint8_t>(byte));
      // A 15.x text ends at its NUL.
      const bool ends = pcboard15 && byte == 0;
      // For byte 0 in the 15.x layout the name "A\0Z" ends after "A", and the city, which begins
      // with the NUL, is empty. In the 53-byte layout the same byte is a glyph like the others.
      const std::string shownName = ends ? "A" : "A" + glyph + "Z";
      const std::string shownCity = ends ? "" : glyph + "TOWN" + glyph + "X";
      EXPECT_EQ(node["name"].text(), shownName) << byte << " 15.x " << pcboard15;
      EXPECT_EQ(node["city"].text(), shownCity) << byte << " 15.x " << pcboard15;
      // The brackets stay even around an empty city: byte 0 in the 15.x layout gives "A ()".
      EXPECT_EQ(node["callerText"].text(), shownName + " (" + shownCity + ")") << byte;
    }
  }
}

TEST(NodeJson, CarriesTheFieldsScriptsRead) {
  // The watch list holds only JOHN, a part of the caller's name, which is enough for a match.
  const auto node = JsonReader::Parse(
      NodeJson(ViewOfRecord(7, Record("P", "01", "JOHN SMITH", "BOSTON"), {"JOHN"})));
  EXPECT_EQ(node["node"].number(), 7);
  EXPECT_EQ(node["status"].text(), "P");
  EXPECT_EQ(node["statusText"].text(), "Paging the Sysop");
  EXPECT_EQ(node["name"].text(), "JOHN SMITH");
  EXPECT_EQ(node["city"].text(), "BOSTON");
  EXPECT_EQ(node["callerText"].text(), "JOHN SMITH (BOSTON)");
  EXPECT_TRUE(node["active"].flag());
  EXPECT_TRUE(node["paging"].flag());
  EXPECT_TRUE(node["watched"].flag());
  // This is the entry that matched, not the caller's full name.
  EXPECT_EQ(node["watchedAs"].text(), "JOHN");
  // A record without these fields leaves the keys out, so a script has to ask whether they are
  // there.
  EXPECT_FALSE(node.has("operation"));
  EXPECT_FALSE(node.has("message"));

  // An active node with an empty status has no caller, but its operation and message are still
  // passed on.
  const NodeView withOperation = ViewOfNode(
      2,
      DecodePcboard15Record(testing::nodemon::Record15({"", true, "", "", "TW2002", "Hi all"}),
                            true, false),
      true, {});
  const auto other = JsonReader::Parse(NodeJson(withOperation));
  EXPECT_EQ(other["operation"].text(), "TW2002");
  EXPECT_EQ(other["message"].text(), "Hi all");
  EXPECT_EQ(other["status"].text(), "");
  EXPECT_EQ(other["statusText"].text(), "No caller online");
  // The flag is there for an unwatched node as well, as false; only watchedAs is left out.
  EXPECT_FALSE(other["watched"].flag());
  EXPECT_FALSE(other.has("watchedAs"));
}

TEST(BoardJson, HoldsTheHeadAndEveryNodeAndAChangeOnlyItsNodes) {
  BoardView board;
  board.layout = "53-byte";
  board.reads = 42;
  board.readAt = 1798039445;  // 2026-12-23T15:24:05Z
  // Only node 2 has a caller, and that caller is paging, so the banner must hold exactly one line.
  for (int n = 1; n <= 3; ++n) {
    board.nodes.push_back(ViewOfRecord(n, n == 2 ? Caller("MARY", "P") : Idle(), {}));
  }
  const auto whole = JsonReader::Parse(BoardJson(board));
  EXPECT_EQ(whole["layout"].text(), "53-byte");
  EXPECT_EQ(whole["reads"].number(), 42);
  EXPECT_EQ(whole["readAt"].text(), "2026-12-23T15:24:05Z");
  // No error is null and not an empty string.
  EXPECT_TRUE(whole["error"].isNull());
  ASSERT_EQ(whole["banner"].array().size(), 1u);
  EXPECT_EQ(whole["banner"].array()[0].text(), "MARY is Paging Sysop on node: 2");
  ASSERT_EQ(whole["nodes"].array().size(), 3u);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(whole["nodes"].array()[n - 1]["node"].number(), n);

  const auto change = JsonReader::Parse(ChangeJson(board, {3, 9, 1}));
  ASSERT_EQ(change["nodes"].array().size(), 2u);  // node 9 is not on the board
  // The nodes come in the order of the list asked for, 3 before 1, not in the order of the board.
  EXPECT_EQ(change["nodes"].array()[0]["node"].number(), 3);
  EXPECT_EQ(change["nodes"].array()[1]["node"].number(), 1);
  // A change carries the head too, so the count of reads is kept up without the whole board.
  EXPECT_EQ(change["reads"].number(), 42);

  board.error = "The node status file cannot be read";
  // Zero stands for no read yet and must become null; written as a time it would be the first
  // second of 1970.
  board.readAt = 0;
  const auto failed = JsonReader::Parse(BoardJson(board));
  EXPECT_EQ(failed["error"].text(), "The node status file cannot be read");
  EXPECT_TRUE(failed["readAt"].isNull());

  const auto reads = JsonReader::Parse(ReadsJson(board));
  EXPECT_EQ(reads["reads"].number(), 42);
  // The reads alone are sent without any node, even though the board holds three.
  EXPECT_FALSE(reads.has("nodes"));
}

}  // namespace
}  // namespace bellwort
