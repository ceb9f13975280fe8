#include "platform/processes/shell_line.h"

#include <algorithm>
#include <vector>

#include "platform/processes/commands.h"
#include "platform/processes/program_search.h"

namespace bellwort {

namespace {

bool PlainCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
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

}  // namespace

std::string ShellQuoted(std::string_view word) {
  if (!word.empty() && std::all_of(word.begin(), word.end(), PlainCharacter)) {
    return std::string(word);
  }
  std::string quoted = "'";
  for (char c : word) {
    // A quote of its own is closed around and put in double quotes: a backslash outside
    // quotes is a DOS path character to the command processor, never an escape.
    if (c == '\'') {
      quoted += "'\"'\"'";
    } else {
      quoted.push_back(c);
    }
  }
  return quoted + "'";
}

std::string QuoteTypedWords(std::string_view typed) {
  std::string out;
  std::size_t position = 0;
  while (position < typed.size()) {
    if (typed[position] == ' ') {
      out.push_back(' ');
      ++position;
      continue;
    }
    const std::size_t end = std::min(typed.find(' ', position), typed.size());
    out += ShellQuoted(typed.substr(position, end - position));
    position = end;
  }
  return out;
}

std::string KeepBackslashes(std::string_view line) {
  // Inside single quotes a backslash is taken as it stands; inside quotes of one kind a
  // quote of the other kind is an ordinary character.
  std::string out;
  char quote = 0;
  for (char c : line) {
    if (c == '\'' || c == '"') {
      if (quote == 0) {
        quote = c;
      } else if (quote == c) {
        quote = 0;
      }
    }
    if (c == '\\' && quote != '\'') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string DefaultShellLine(const CommandLine& line) {
  const std::string& text = line.text();
  std::string quoted;
  std::size_t position = 0;
  for (const CommandLine::Part& part : line.typedParts()) {
    quoted += text.substr(position, part.offset - position);
    quoted += QuoteTypedWords(std::string_view(text).substr(part.offset, part.length));
    position = part.offset + part.length;
  }
  quoted += text.substr(position);
  const std::vector<std::string> words = SplitCommandWords(quoted);
  if (!words.empty()) {
    if (const std::string found = FindOnPathIgnoringCase(words[0]); !found.empty()) {
      const std::size_t start = quoted.find(words[0]);
      quoted.replace(start, words[0].size(), ShellQuoted(found));
    }
  }
  return KeepBackslashes(quoted);
}

}  // namespace bellwort
