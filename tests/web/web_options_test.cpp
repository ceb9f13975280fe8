// The command line of bellwort-web and the addresses it listens on.
#include "web/web_options.h"

#include <gtest/gtest.h>

namespace bellwort {
namespace {

TEST(ParseListenAddress, TakesIpv4Ipv6AndLocalhostAndKnowsLoopback) {
  struct Case {
    std::string text;
    bool valid;
    bool loopback;
    std::string shown;
  };
  const Case cases[] = {
      {"127.0.0.1:8080", true, true, "127.0.0.1:8080"},
      {"127.8.9.10:1", true, true, "127.8.9.10:1"},
      {"localhost:0", true, true, "127.0.0.1:0"},
      {"[::1]:8080", true, true, "[::1]:8080"},
      {"[::ffff:127.0.0.1]:80", true, true, "[::ffff:127.0.0.1]:80"},
      {"0.0.0.0:8080", true, false, "0.0.0.0:8080"},
      {"192.168.1.5:8080", true, false, "192.168.1.5:8080"},
      {"[::]:8080", true, false, "[::]:8080"},
      {"[fe80::1]:8080", true, false, "[fe80::1]:8080"},
      {"128.0.0.1:8080", true, false, "128.0.0.1:8080"},
      {"127.0.0.1", false, false, ""},
      {"127.0.0.1:65536", false, false, ""},
      {"127.0.0.1:-1", false, false, ""},
      {"127.0.0.1:80x", false, false, ""},
      {"::1:8080", false, false, ""},
      {"example.org:8080", false, false, ""},
      {":8080", false, false, ""},
  };
  for (const Case& c : cases) {
    const auto address = ParseListenAddress(c.text);
    // Must stop the test on a mismatch: the lines below read the address, which is there only for
    // a valid text.
    ASSERT_EQ(address.has_value(), c.valid) << c.text;
    if (!address) continue;
    EXPECT_EQ(address->loopback(), c.loopback) << c.text;
    EXPECT_EQ(SocketAddressText(reinterpret_cast<const sockaddr*>(&address->address), true),
              c.shown);
  }
}

TEST(LoopbackHost, TakesOnlyThisMachinesOwnNames) {
  struct Case {
    const char* host;
    bool loopback;
  };
  // Unlike a listen address, a host may come without a port. The whole name counts, not its
  // beginning: localhost.example.org and 127.0.0.1.nip.io start like loopback names but belong to
  // others. Case and one closing dot make no difference to localhost.
  const Case cases[] = {
      {"127.0.0.1:8080", true},
      {"127.0.0.1", true},
      {"127.9.8.7:80", true},
      {"localhost:8080", true},
      {"LocalHost", true},
      {"localhost.:8080", true},
      {"[::1]:8080", true},
      {"[::1]", true},
      {"bbs.example.org", false},
      {"bbs.example.org:8080", false},
      {"attacker.example:8080", false},
      {"localhost.example.org", false},
      {"192.168.1.5:8080", false},
      {"[::]:8080", false},
      {"[::1]x", false},
      {"[::1", false},
      {"127.0.0.1.nip.io", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LoopbackHost(c.host), c.loopback) << c.host;
}

TEST(ParseWebOptions, ReadsEachOptionAndRefusesWhatItDoesNotKnow) {
  const ParsedOptions defaults = ParseWebOptions({});
  EXPECT_EQ(defaults.error, "");
  EXPECT_EQ(defaults.options.listen, "127.0.0.1:8080");
  EXPECT_EQ(defaults.options.tokenFile, "");
  EXPECT_EQ(defaults.options.maxLive, 32);
  EXPECT_EQ(defaults.options.maxRequests, 600);

  // A value may follow as the next argument or after an equals sign; both forms are mixed here in
  // one command line.
  const ParsedOptions set = ParseWebOptions(
      {"--listen", "[::1]:9000", "--token-file=/etc/tok", "--max-live", "200", "--max-requests=5"});
  EXPECT_EQ(set.error, "");
  EXPECT_EQ(set.options.listen, "[::1]:9000");
  EXPECT_EQ(set.options.tokenFile, "/etc/tok");
  EXPECT_EQ(set.options.maxLive, 200);
  EXPECT_EQ(set.options.maxRequests, 5);
  EXPECT_TRUE(ParseWebOptions({"--help"}).options.help);
  EXPECT_TRUE(ParseWebOptions({"--version"}).options.version);

  struct Bad {
    std::vector<std::string> arguments;
    std::string error;
  };
  // The message shows option and value with a blank between them even if they were given with an
  // equals sign, as --max-requests=0 shows. Zero is just below both ranges.
  const Bad bad[] = {
      {{"--port", "80"}, "unknown argument --port"},
      {{"USERNET.DAT"}, "unknown argument USERNET.DAT"},
      {{"--listen"}, "--listen needs a value"},
      {{"--listen", "8080"}, "--listen 8080: not ADDRESS:PORT"},
      {{"--max-live", "0"}, "--max-live 0: not a number from 1 to 10000"},
      {{"--max-live", "ten"}, "--max-live ten: not a number from 1 to 10000"},
      {{"--max-requests=0"}, "--max-requests 0: not a number from 1 to 1000000"},
  };
  for (const Bad& b : bad) {
    const std::string error = ParseWebOptions(b.arguments).error;
    // Only the start of the message is compared, so it may go on with further advice.
    EXPECT_EQ(error.substr(0, b.error.size()), b.error) << error;
  }
}

TEST(WebHelp, NamesEveryOptionAndFitsEightyColumns) {
  const std::string help = kWebHelp;
  for (const char* option :
       {"--listen ADDRESS:PORT", "--token-file FILE", "--max-live N", "--max-requests N", "--help",
        "--version", "BELLWORT_DRIVE_X=DIR", "default 127.0.0.1:8080", "GET /api/nodes"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  std::size_t start = 0;
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    // The newline is not counted, so a line of exactly 80 characters still fits.
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    start = end + 1;
  }
}

}  // namespace
}  // namespace bellwort

namespace bellwort {
namespace {

TEST(ParseWebOptions, TakesEachBoardByNameAndRefusesABadOrTwiceNamedOne) {
  // Only the first equals sign after the option divides name from directory:
  // second.2_b-x=/srv/bbs/two=odd gives the name second.2_b-x and the directory /srv/bbs/two=odd.
  // The boards keep the order of the command line.
  const ParsedOptions two = ParseWebOptions(
      {"--board", "main=/srv/bbs/one", "--board=second.2_b-x=/srv/bbs/two=odd", "--no-inotify"});
  ASSERT_EQ(two.error, "");
  // Stops the test before the two boards are read by index.
  ASSERT_EQ(two.options.boards.size(), 2u);
  EXPECT_EQ(two.options.boards[0].name, "main");
  EXPECT_EQ(two.options.boards[0].directory, "/srv/bbs/one");
  EXPECT_EQ(two.options.boards[1].name, "second.2_b-x");
  EXPECT_EQ(two.options.boards[1].directory, "/srv/bbs/two=odd");
  EXPECT_TRUE(two.options.noInotify);
  EXPECT_TRUE(ParseWebOptions({}).options.boards.empty());

  struct Case {
    std::vector<std::string> arguments;
    const char* error;
  };
  // The 33 letters are one more than a name may have. The board a is refused the second time
  // although its directory differs, since the name alone must be unique. --no-inotify takes no
  // value, so with one it is an unknown argument.
  const Case cases[] = {
      {{"--board", "main"}, "--board main: not NAME=DIR"},
      {{"--board", "main="}, "--board main=: not NAME=DIR"},
      {{"--board", "=/srv"}, "a board's name is 1 to 32 letters"},
      {{"--board", "a b=/srv"}, "a board's name is 1 to 32 letters"},
      {{"--board", "a\"b=/srv"}, "a board's name is 1 to 32 letters"},
      {{"--board", std::string(33, 'x') + "=/srv"}, "a board's name is 1 to 32 letters"},
      {{"--board", "a=/x", "--board", "a=/y"}, "the board a is named twice"},
      {{"--board"}, "--board needs a value"},
      {{"--no-inotify=yes"}, "unknown argument --no-inotify=yes"},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = ParseWebOptions(c.arguments);
    // Looks for the words anywhere in the message, so text may stand before them as well as after.
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
  }
}

}  // namespace
}  // namespace bellwort
