// Interim devices until the full Linux backends land: a silent speaker that keeps time, a
// printer that reports itself not ready, and a command processor that runs the built-ins
// and hands every other line to /bin/sh.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/commands.h"
#include "platform/linux_services.h"

namespace bellwort {

namespace {

class PendingSpeaker : public Speaker {
 public:
  explicit PendingSpeaker(TerminalControl& terminal) : terminal_(terminal) {}
  void tone(int, double ticks) override { ::usleep(static_cast<useconds_t>(ticks * 54945)); }
  void bell() override { terminal_.writeControl("\a"); }

 private:
  TerminalControl& terminal_;
};

class PendingPrinter : public Printer {
 public:
  std::uint8_t status() override { return 0x08; }
  int write(std::span<const std::uint8_t>) override { return 21; }
  void endJob() override {}
};

class PendingCommands : public CommandProcessor {
 public:
  PendingCommands(Display& display, const DosPaths& paths) : display_(display), paths_(paths) {}
  void run(std::string_view line) override {
    if (RunBuiltIn(paths_, line)) return;
    display_.suspend();
    [[maybe_unused]] int status = std::system(std::string(line).c_str());
    display_.resume();
  }
  void shell() override { run("/bin/sh -i"); }

 private:
  Display& display_;
  const DosPaths& paths_;
};

}  // namespace

std::unique_ptr<Speaker> MakeSpeaker(std::string_view, TerminalControl& terminal) {
  return std::make_unique<PendingSpeaker>(terminal);
}
std::unique_ptr<Printer> MakePrinter(std::string_view) { return std::make_unique<PendingPrinter>(); }
std::unique_ptr<CommandProcessor> MakeCommandProcessor(Display& display, const DosPaths& paths,
                                                       std::string) {
  return std::make_unique<PendingCommands>(display, paths);
}

}  // namespace bellwort
