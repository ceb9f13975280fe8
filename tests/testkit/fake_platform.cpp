/*
 * Feeds a program under test from one queue of script steps and records what it does to its
 * devices. Both poll and wait first run the actions at the front of the queue; then either may
 * take a key, but only wait spends an Advance step on the clock, which tones move on too.
 * FakePlatform changes the current directory of the whole process and puts the former one back
 * when destroyed.
 */
#include "testkit/fake_platform.h"

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/processes/commands.h"

namespace bellwort::testing {

void FakeClock::advance(double seconds) {
  // Only the time of day is kept: 20 seconds on from 86390 gives 10.
  now_ = std::fmod(now_ + seconds, 86400.0);
}

void FakeKeyboard::runActions() {
  while (!script_.empty() && std::holds_alternative<Action>(script_.front())) {
    Action action = std::move(std::get<Action>(script_.front()));
    // The step leaves the queue before it runs, so an action may push further steps itself.
    script_.pop_front();
    action();
  }
}

std::optional<Key> FakeKeyboard::poll() {
  runActions();
  if (!script_.empty() && std::holds_alternative<Key>(script_.front())) {
    const Key key = std::get<Key>(script_.front());
    script_.pop_front();
    idlePolls_ = 0;
    return key;
  }
  // A loop that polls without ever waiting would spin forever against a fake clock.
  if (++idlePolls_ > 1000000) throw std::logic_error("program polls without waiting");
  return std::nullopt;
}

std::optional<Key> FakeKeyboard::wait(int timeoutMs) {
  idlePolls_ = 0;
  // The hook runs before the queue is looked at, so it can still push a key that keeps an empty
  // script from throwing.
  if (onWait) onWait(timeoutMs);
  for (;;) {
    runActions();
    if (script_.empty()) throw ScriptExhausted();
    if (std::holds_alternative<Key>(script_.front())) {
      const Key key = std::get<Key>(script_.front());
      script_.pop_front();
      return key;
    }
    Advance& step = std::get<Advance>(script_.front());
    if (timeoutMs < 0) {
      clock_.advance(step.seconds);
      script_.pop_front();
      continue;
    }
    const double slice = timeoutMs / 1000.0;
    // A long step is used up over several waits: with a limit of 1000 ms, 2.5 s pass as 1, 1 and
    // 0.5, each wait returning no key. The tolerance keeps a rounding remainder from costing one
    // more timeout.
    if (step.seconds <= slice + 1e-9) {
      clock_.advance(step.seconds);
      script_.pop_front();
    } else {
      clock_.advance(slice);
      step.seconds -= slice;
    }
    return std::nullopt;
  }
}

void FakeKeyboard::type(const std::string& text) {
  for (char c : text) push(Key::Char(static_cast<std::uint8_t>(c)));
}

void FakeSpeaker::tone(int hertz, double ticks) {
  events.push_back({hertz, ticks});
  // At 18.2 ticks a second, 9.1 ticks move the clock on by 0.5 s; bell() takes no time.
  clock_.advance(ticks / 18.2);
}

int FakeSpeaker::bells() const {
  int count = 0;
  for (const ToneEvent& event : events) count += event.hertz == 0 ? 1 : 0;
  return count;
}

std::vector<ToneEvent> FakeSpeaker::tones() const {
  std::vector<ToneEvent> out;
  for (const ToneEvent& event : events) {
    if (event.hertz != 0) out.push_back(event);
  }
  return out;
}

int FakePrinter::write(std::span<const std::uint8_t> bytes) {
  // A refused write records nothing, and filling the limit exactly still passes: with failAfter 10
  // and 8 bytes held, 2 more are taken but 3 are refused.
  if (failAfter && output.size() + bytes.size() > *failAfter) return failError;
  output.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  writeSizes.push_back(bytes.size());
  return 0;
}

std::vector<std::vector<std::string>> FakeAlertProgram::arguments() const {
  std::vector<std::vector<std::string>> out;
  for (const Start& start : starts) out.push_back(start.arguments);
  return out;
}

void FakeCommandProcessor::run(const CommandLine& commandLine) {
  lines.push_back(commandLine.text());
  received.push_back(commandLine);
  if (RunBuiltIn(paths_, commandLine.text())) return;
  if (onCommand) onCommand(commandLine.text());
}

FakePlatform::FakePlatform(int rows) : display(rows) {
  char pattern[] = "/tmp/bellwort-test-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  previousDirectory_ = std::filesystem::current_path();
  std::filesystem::current_path(root_);
  paths.mapDrive('C', root_.string());
  platform_ = std::make_unique<Platform>(
      Services{display, keys, clock, speaker, printer, commands, paths, &alertProgram, &notifier});
}

void FakePlatform::usePrinter(Printer& other) {
  // The old Platform is destroyed here, so a reference taken from platform() before this call
  // dangles.
  platform_ =
      std::make_unique<Platform>(Services{display, keys, clock, speaker, other, commands, paths});
}

FakePlatform::~FakePlatform() {
  std::error_code ignored;
  std::filesystem::current_path(previousDirectory_, ignored);
  std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path FakePlatform::writeFile(const std::string& relative,
                                              const std::string& bytes) {
  std::filesystem::path path = root_ / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string FakePlatform::readFile(const std::string& relative) const {
  // A missing file reads as an empty string; fileExists tells the two apart.
  std::ifstream in(root_ / relative, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool FakePlatform::fileExists(const std::string& relative) const {
  return std::filesystem::exists(root_ / relative);
}

}  // namespace bellwort::testing
