// What the benchmarks share beside the absent devices of platform/services/absent_devices.h: a
// clock that stands still, a printer that takes everything, and a scratch directory for the
// board files they build.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>

#include "platform/services/absent_devices.h"
#include "platform/services/platform.h"

namespace bellwort::bench {

class SteadyClock : public Clock {
 public:
  double secondsSinceMidnight() override { return 0; }
  void sleep(double) override {}
};

class NoPrinter : public Printer {
 public:
  std::uint8_t status() override { return 0x30; }
  void beginJob(std::string_view) override {}
  int write(std::span<const std::uint8_t>) override { return 21; }
  int endJob() override { return 0; }
  void abandonJob() override {}
};

// A new empty directory under /tmp; the caller removes it when done.
inline std::filesystem::path MakeScratchDirectory() {
  char pattern[] = "/tmp/bellwort-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  return std::filesystem::path(pattern);
}

}  // namespace bellwort::bench
