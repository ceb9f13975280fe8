// The test platform: the real video memory and DOS path mapping over a temporary directory,
// with scripted keys, a fake clock, and recorded tones, printer bytes, command lines, alert
// program starts and the bytes notifications send to the terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/platform.h"
#include "platform/services/terminal_control.h"
#include "platform/terminal/terminal_notifier.h"

namespace bellwort::testing {

// Thrown when a program waits for a key the script does not hold, so a test never hangs.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out while the program waited") {}
};

class FakeClock : public Clock {
 public:
  double secondsSinceMidnight() override { return now_; }
  void sleep(double seconds) override { advance(seconds); }
  void set(double secondsSinceMidnight) { now_ = secondsSinceMidnight; }
  // Moves on, wrapping at midnight.
  void advance(double seconds);

 private:
  double now_ = 36000.0;  // 10:00:00
};

class FakeDisplay : public Display {
 public:
  explicit FakeDisplay(int rows = 25) : rows_(rows) {}
  int rows() const override { return rows_; }
  void setRows(int rows) { rows_ = rows; }
  void present(VideoMemory& memory) override {
    memory.clearWritten();
    ++presents;
  }
  void suspend() override { ++suspends; }
  void resume() override { ++resumes; }
  void showingLastScreen() override { lastScreen = true; }
  int presents = 0;
  int suspends = 0;
  int resumes = 0;
  bool lastScreen = false;

 private:
  int rows_;
};

// What the script holds: keys, passing time, and actions run when reached (to change files
// on disk or to look at the screen while the program waits).
struct Advance {
  double seconds;
};
using Action = std::function<void()>;
using ScriptStep = std::variant<Key, Advance, Action>;

class FakeKeyboard : public Keyboard {
 public:
  explicit FakeKeyboard(FakeClock& clock) : clock_(clock) {}
  std::optional<Key> poll() override;
  std::optional<Key> wait(int timeoutMs) override;

  void push(Key key) { script_.emplace_back(key); }
  void push(Advance advance) { script_.emplace_back(advance); }
  void push(Action action) { script_.emplace_back(std::move(action)); }
  // Each character of text as a key.
  void type(const std::string& text);
  bool empty() const { return script_.empty(); }
  std::size_t remaining() const { return script_.size(); }
  // Called with the time limit of every wait, as the wait begins (negative: none).
  std::function<void(int timeoutMs)> onWait;

 private:
  void runActions();

  FakeClock& clock_;
  std::deque<ScriptStep> script_;
  long idlePolls_ = 0;
};

struct ToneEvent {
  int hertz;  // 0 for the bell
  double ticks;
  friend bool operator==(const ToneEvent&, const ToneEvent&) = default;
};

class FakeSpeaker : public Speaker {
 public:
  explicit FakeSpeaker(FakeClock& clock) : clock_(clock) {}
  void tone(int hertz, double ticks) override;
  void bell() override { events.push_back({0, 0}); }
  std::vector<ToneEvent> events;
  int bells() const;
  std::vector<ToneEvent> tones() const;  // events without bells

 private:
  FakeClock& clock_;
};

class FakePrinter : public Printer {
 public:
  std::uint8_t status() override { return statusByte; }
  void beginJob(std::string_view name) override { jobNames.emplace_back(name); }
  int write(std::span<const std::uint8_t> bytes) override;
  int endJob() override {
    ++jobs;
    return endError;
  }
  void abandonJob() override { ++abandoned; }

  std::uint8_t statusByte = 0x90;
  std::string output;                   // every byte received
  std::vector<std::size_t> writeSizes;  // the size of each write received, in order
  std::vector<std::string> jobNames;    // each printout's name, in order
  int jobs = 0;                         // printouts ended
  int abandoned = 0;                    // printouts given up
  int endError = 0;                     // what ending a printout reports
  // When set, the write that would take output past this many bytes fails with failError.
  std::optional<std::size_t> failAfter;
  int failError = 28;
};

class FakeCommandProcessor : public CommandProcessor {
 public:
  explicit FakeCommandProcessor(DosPaths& paths) : paths_(paths) {}
  // CD and COPY run for real (within the test directory); others are only recorded, then
  // handed to onCommand when set (to play an editor changing its file, say).
  using CommandProcessor::run;
  void run(const CommandLine& commandLine) override;
  void shell() override { ++shells; }
  bool ranInWindow() const override { return inWindow; }

  std::vector<std::string> lines;     // the text of every line
  std::vector<CommandLine> received;  // every line as it came, typed parts and all
  int shells = 0;
  std::function<void(const std::string&)> onCommand;
  bool inWindow = false;  // programs run as if each had a window of its own

 private:
  DosPaths& paths_;
};

// Records every start of the alert program, with how many tones and bells had sounded by
// then; fails each start with failure when that is set.
class FakeAlertProgram : public AlertProgram {
 public:
  explicit FakeAlertProgram(const FakeSpeaker& speaker) : speaker_(speaker) {}
  std::optional<std::string> start(const std::vector<std::string>& arguments) override {
    starts.push_back({arguments, speaker_.events.size()});
    return failure;
  }

  struct Start {
    std::vector<std::string> arguments;
    std::size_t soundsBefore;
  };
  std::vector<Start> starts;
  std::vector<std::vector<std::string>> arguments() const;
  std::optional<std::string> failure;

 private:
  const FakeSpeaker& speaker_;
};

// The terminal as the notifier sees it: each write of control bytes recorded.
class FakeTerminalControl : public TerminalControl {
 public:
  void writeControl(std::string_view bytes) override { writes.emplace_back(bytes); }
  int ttyDescriptor() const override { return -1; }
  std::vector<std::string> writes;
};

class FakePlatform {
 public:
  explicit FakePlatform(int rows = 25);
  ~FakePlatform();

  Platform& platform() { return *platform_; }
  // From now on the platform prints on this printer instead of the recording one (a real
  // printer under test); call before anything is drawn.
  void usePrinter(Printer& other);
  VideoMemory& video() { return platform_->video(); }
  // The temporary directory, mapped as drive C: and the current directory of the test.
  const std::filesystem::path& root() const { return root_; }
  // Writes bytes to a file below root (folders made as needed); returns its native path.
  std::filesystem::path writeFile(const std::string& relative, const std::string& bytes);
  std::string readFile(const std::string& relative) const;
  bool fileExists(const std::string& relative) const;

  FakeClock clock;
  FakeDisplay display;
  FakeKeyboard keys{clock};
  FakeSpeaker speaker{clock};
  FakePrinter printer;
  DosPaths paths;
  FakeCommandProcessor commands{paths};
  FakeAlertProgram alertProgram{speaker};
  FakeTerminalControl terminal;
  // The real notifier over the recorded terminal; off until a test chooses a protocol.
  TerminalNotifier notifier{terminal};

 private:
  std::filesystem::path root_;
  std::filesystem::path previousDirectory_;
  std::unique_ptr<Platform> platform_;
};

}  // namespace bellwort::testing
