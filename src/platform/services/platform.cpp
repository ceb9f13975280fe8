/*
 * Forwards requests to the services handed in and owns just the video memory they draw from. Calls
 * that wait, sound, notify or run a command present that memory first; displayRows and
 * startAlertProgram draw nothing.
 */
#include "platform/services/platform.h"

namespace bellwort {

Platform::Platform(Services services) : services_(services), video_(services.display.rows()) {}

int Platform::displayRows() {
  const int rows = services_.display.rows();
  // The memory is resized only when the count differs, so calling this before each frame leaves an
  // unchanged screen alone.
  if (rows != video_.rows()) video_.setRows(rows);
  return rows;
}

void Platform::present() {
  services_.display.present(video_);
}

std::optional<Key> Platform::pollKey() {
  present();
  return services_.keyboard.poll();
}

Key Platform::waitKey() {
  present();
  for (;;) {
    // -1 sets no time limit; should the keyboard still return without a key, the wait starts
    // again.
    if (auto key = services_.keyboard.wait(-1)) return *key;
  }
}

std::optional<Key> Platform::waitKey(int timeoutMs) {
  present();
  return services_.keyboard.wait(timeoutMs);
}

void Platform::sleep(double seconds) {
  present();
  services_.clock.sleep(seconds);
}

void Platform::tone(int hertz, double ticks) {
  present();
  services_.speaker.tone(hertz, ticks);
}

void Platform::bell() {
  present();
  services_.speaker.bell();
}

void Platform::runCommand(std::string_view commandLine) {
  runCommand(CommandLine(std::string(commandLine)));
}

void Platform::runCommand(const CommandLine& commandLine) {
  present();
  services_.commands.run(commandLine);
}

void Platform::runShell() {
  present();
  services_.commands.shell();
}

std::optional<std::string> Platform::startAlertProgram(const std::vector<std::string>& arguments) {
  // Having no alert program counts as success: a started one returns nothing too.
  if (services_.alertProgram == nullptr) return std::nullopt;
  return services_.alertProgram->start(arguments);
}

void Platform::notify(std::string_view text) {
  if (services_.notifier == nullptr) return;
  // Between two frames: the notification never lands inside one.
  present();
  services_.notifier->notify(text);
}

}  // namespace bellwort
