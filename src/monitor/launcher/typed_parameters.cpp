#include "monitor/launcher/typed_parameters.h"

#include <cctype>

namespace bellwort {

namespace {

bool PlainCharacter(char c) {
  if (std::isalnum(static_cast<unsigned char>(c)) != 0) return true;
  switch (c) {
    case '/':
    case '.':
    case '_':
    case '-':
    case '+':
    case ':':
    case '=':
    case ',':
    case '@':
    case '%': return true;
    default: return false;
  }
}

std::string QuotedWord(std::string_view word) {
  for (char c : word) {
    if (!PlainCharacter(c)) {
      std::string quoted = "'";
      for (char q : word) {
        // A quote of its own is closed around and put in double quotes: a backslash outside
        // quotes is a DOS path character to the command processor, never an escape.
        if (q == '\'') {
          quoted += "'\"'\"'";
        } else {
          quoted.push_back(q);
        }
      }
      return quoted + "'";
    }
  }
  return std::string(word);
}

}  // namespace

std::string TrimBlanks(std::string_view entry) {
  const std::size_t first = entry.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = entry.find_last_not_of(' ');
  return std::string(entry.substr(first, last - first + 1));
}

std::string QuoteTypedParameters(std::string_view entry) {
  std::string out;
  std::size_t position = 0;
  while (position < entry.size()) {
    if (entry[position] == ' ') {
      out.push_back(' ');
      ++position;
      continue;
    }
    const std::size_t end = std::min(entry.find(' ', position), entry.size());
    out += QuotedWord(entry.substr(position, end - position));
    position = end;
  }
  return out;
}

}  // namespace bellwort
