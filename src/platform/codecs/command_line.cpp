#include "platform/codecs/command_line.h"

namespace bellwort {

CommandLine& CommandLine::add(std::string_view text) {
  text_ += text;
  return *this;
}

CommandLine& CommandLine::addTyped(std::string_view text) {
  if (!text.empty()) typed_.push_back({text_.size(), text.size()});
  text_ += text;
  return *this;
}

CommandLine& CommandLine::needsScreen() {
  screenNeeded_ = true;
  return *this;
}

CommandLine& CommandLine::asksNoKeyAfter() {
  noKeyAfter_ = true;
  return *this;
}

CommandLine& CommandLine::writesOutputOnly() {
  outputOnly_ = true;
  return *this;
}

std::vector<std::string> CommandLine::typedTexts() const {
  std::vector<std::string> texts;
  for (const Part& part : typed_) texts.push_back(text_.substr(part.offset, part.length));
  return texts;
}

}  // namespace bellwort
