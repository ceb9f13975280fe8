// What every program's --help says of the environment settings.
#include <gtest/gtest.h>

#include <string>

#include "platform/linux_platform.h"

namespace bellwort {
namespace {

// Looks for phrases, not the exact layout, so the help may be wrapped anew without touching this
// test as long as the wording stays.
TEST(EnvironmentHelp, NamesEverySettingWithItsChoicesAndDefault) {
  const std::string help = kEnvironmentHelp;
  const char* const expected[] = {"BELLWORT_DRIVE_X=DIR",
                                  "BELLWORT_SOUND=MODE",
                                  "auto (default: the pcspkr device",
                                  "pcspkr, console, alsa, bell, off, or file:PATH",
                                  "\"Hz ticks\"",
                                  "BELLWORT_PRINTER=DEST",
                                  "auto (default: /dev/lp0, else /dev/usb/lp0, else the",
                                  "cups:QUEUE, cups: for the default queue, or file:PATH",
                                  "BELLWORT_COMSPEC=CMD",
                                  "(default \"/bin/sh -c\")",
                                  "BELLWORT_ESC_MS=N",
                                  "0 to 10000",
                                  "(default 50)",
                                  "SHELL the interactive shell",
                                  "(default /bin/sh)"};
  // The words as one line, whatever the wrapping.
  std::string words;
  for (char c : help) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank) words.push_back(c);
    // A run of blanks becomes one space and blanks at the very start are dropped: "else the\n
    // next" turns into "else the next", so a phrase is found even where a line break splits it.
    if (blank && !words.empty() && words.back() != ' ') words.push_back(' ');
  }
  for (const char* text : expected) EXPECT_NE(words.find(text), std::string::npos) << text;
  // Every line fits an 80-column terminal.
  std::size_t start = 0;
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    // The length leaves out the newline, so a line of exactly 80 characters passes. The walk
    // relies on the help text ending in a newline, since each step starts just after one.
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    start = end + 1;
  }
}

}  // namespace
}  // namespace bellwort
