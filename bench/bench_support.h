// What the benchmarks share: the idle devices of a headless platform (a screen that is only
// video memory, a clock that stands still, no sound, no printer, no commands) and a scratch
// directory for the board files they build.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>

#include "platform/platform.h"

namespace bellwort::bench {

class QuietDisplay : public Display {
 public:
  int rows() const override { return 25; }
  void present(VideoMemory& memory) override { memory.clearWritten(); }
  void suspend() override {}
  void resume() override {}
  void showingLastScreen() override {}
};

class SteadyClock : public Clock {
 public:
  double secondsSinceMidnight() override { return 0; }
  void sleep(double) override {}
};

class SilentSpeaker : public Speaker {
 public:
  void tone(int, double) override {}
  void bell() override {}
};

class NoPrinter : public Printer {
 public:
  std::uint8_t status() override { return 0x30; }
  void beginJob(std::string_view) override {}
  int write(std::span<const std::uint8_t>) override { return 21; }
  int endJob() override { return 0; }
  void abandonJob() override {}
};

class NoCommands : public CommandProcessor {
 public:
  using CommandProcessor::run;
  void run(const CommandLine&) override {}
  void shell() override {}
};

// A new empty directory under /tmp; the caller removes it when done.
inline std::filesystem::path MakeScratchDirectory() {
  char pattern[] = "/tmp/bellwort-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  return std::filesystem::path(pattern);
}

}  // namespace bellwort::bench
