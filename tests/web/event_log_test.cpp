// The web view's log on standard error: glyphs as they are, no byte that acts on a terminal.
#include "web/event_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace bellwort {
namespace {

// What LogEvent writes, taken from standard error for the call.
std::string Logged(std::string_view line) {
  char path[] = "/tmp/bw-event-log-XXXXXX";
  const int file = ::mkstemp(path);
  EXPECT_GE(file, 0);
  std::fflush(stderr);
  const int saved = ::dup(2);
  ::dup2(file, 2);
  LogEvent(line);
  ::dup2(saved, 2);
  ::close(saved);
  std::string text(4096, '\0');
  const ssize_t got = ::pread(file, text.data(), text.size(), 0);
  ::close(file);
  ::unlink(path);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

TEST(EventLog, ControlsOfEitherSetAreEscapedAndGlyphsKept) {
  const std::string text = Logged(
      "caller search list C:\\\xc3\x9c.CAL \x1b]0;PWN\x07 \xc2\x9b"
      "2J \x9b"
      "2J end");
  // "YYYY-MM-DD HH:MM:SS " comes first.
  ASSERT_GT(text.size(), 20u);
  EXPECT_EQ(text.substr(20),
            "bellwort-web: caller search list C:\\\xc3\x9c.CAL \\x1b]0;PWN\\x07 "
            "\\xc2\\x9b2J \\x9b2J end\n");
}

}  // namespace
}  // namespace bellwort
