// The log of refused requests, bounded: the first refusal of an address in a minute is logged
// as it comes, the others of that minute only counted, and told in one line when the minute
// is over. A flood of refused requests then costs two lines per address a minute.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace bellwort {

class RefusalLog {
 public:
  explicit RefusalLog(std::int64_t windowSeconds = 60, std::size_t mostAddresses = 4096);

  // A refusal for the address now: the line to log when it is the first in its window.
  std::optional<std::string> note(const std::string& address, std::string line, std::int64_t now);
  // The lines that tell the refusals counted, for each window that has ended by now.
  std::vector<std::string> flush(std::int64_t now);
  // When the earliest window with a count ends; none when nothing waits to be told.
  std::optional<std::int64_t> nextFlush() const;

 private:
  struct Window {
    std::int64_t start = 0;
    std::uint64_t unlogged = 0;
  };
  static std::string CountLine(const std::string& address, const Window& window);

  std::int64_t windowSeconds_;
  std::size_t mostAddresses_;
  std::unordered_map<std::string, Window> windows_;
  std::uint64_t overflow_ = 0;  // refusals of addresses past the table's bound
  std::int64_t overflowStart_ = 0;
};

}  // namespace bellwort
