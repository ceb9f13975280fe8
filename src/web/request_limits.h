// How many requests one address may make: a count per address in a fixed window of time,
// for the requests a minute and for wrong tokens at the login. The table of addresses is
// bounded too, so a flood of addresses cannot make it grow without end.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace bellwort {

class AddressWindows {
 public:
  AddressWindows(int limit, std::int64_t windowSeconds, std::size_t mostAddresses = 4096);

  // Counts one more for the address; false when that is past the limit in its window.
  bool take(const std::string& address, std::int64_t now);
  // Whether the address has used up its window (without counting).
  bool exhausted(const std::string& address, std::int64_t now) const;

 private:
  struct Window {
    std::int64_t start = 0;
    int count = 0;
  };
  void forgetExpired(std::int64_t now);

  int limit_;
  std::int64_t windowSeconds_;
  std::size_t mostAddresses_;
  std::unordered_map<std::string, Window> windows_;
};

}  // namespace bellwort
