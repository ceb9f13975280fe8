// The devices of a program without a terminal: a screen that is only video memory, no sound
// and no command processor. The headless platform and the benchmarks stand on them.
#pragma once

#include "platform/services/services.h"

namespace bellwort {

// Nothing is shown: the video memory is the program's own scratch space.
class NoDisplay : public Display {
 public:
  int rows() const override { return 25; }
  void present(VideoMemory& memory) override { memory.clearWritten(); }
  void suspend() override {}
  void resume() override {}
  void showingLastScreen() override {}
};

class NoSpeaker : public Speaker {
 public:
  void tone(int, double) override {}
  void bell() override {}
};

// No program is started.
class NoCommandProcessor : public CommandProcessor {
 public:
  using CommandProcessor::run;
  void run(const CommandLine&) override {}
  void shell() override {}
};

}  // namespace bellwort
