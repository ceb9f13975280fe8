// A command line as the monitor builds it for the command processor: the text DOS would have
// been handed, which parts of it the sysop typed on a parameter screen, and whether the
// program it starts is one the sysop works in on its own screen. Each command processor makes
// of the typed parts what it needs; only a shell reads more into them than DOS did.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bellwort {

class CommandLine {
 public:
  struct Part {
    std::size_t offset;
    std::size_t length;
    friend bool operator==(const Part&, const Part&) = default;
  };

  CommandLine() = default;
  explicit CommandLine(std::string text) : text_(std::move(text)) {}

  // Text the program itself puts in the line.
  CommandLine& add(std::string_view text);
  // Text the sysop typed.
  CommandLine& addTyped(std::string_view text);
  // The program draws a screen the sysop works in, so it needs one to be seen.
  CommandLine& needsScreen();
  // The monitor asks for no key after the program: what the program leaves on the screen is
  // covered at once unless the command processor holds it.
  CommandLine& asksNoKeyAfter();
  // The program only writes its output and asks nothing on a screen of its own (PCBoard's
  // batch utilities, the network monitor command): where a window could show it, its output
  // is better kept in the terminal, where the sysop can read it.
  CommandLine& writesOutputOnly();

  const std::string& text() const { return text_; }
  const std::vector<Part>& typedParts() const { return typed_; }
  bool screenNeeded() const { return screenNeeded_; }
  bool noKeyAfter() const { return noKeyAfter_; }
  bool outputOnly() const { return outputOnly_; }
  // The typed parts' texts, in order.
  std::vector<std::string> typedTexts() const;

 private:
  std::string text_;
  std::vector<Part> typed_;
  bool screenNeeded_ = false;
  bool noKeyAfter_ = false;
  bool outputOnly_ = false;
};

}  // namespace bellwort
