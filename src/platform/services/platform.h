// The one object every program is handed: the video memory and the services that stand in
// for DOS, the BIOS and the PC's devices. Waiting calls bring the display up to date first,
// so whatever a screen drew is visible before the program waits for the user.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codecs/video_memory.h"
#include "platform/files/dos_paths.h"
#include "platform/services/services.h"

namespace bellwort {

struct Services {
  Display& display;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  Printer& printer;
  CommandProcessor& commands;
  DosPaths& paths;
  // Where alerts reach the user away from the console; none on a platform without them.
  AlertProgram* alertProgram = nullptr;
  Notifier* notifier = nullptr;
};

class Platform {
 public:
  explicit Platform(Services services);

  VideoMemory& video() { return video_; }
  const VideoMemory& video() const { return video_; }
  DosPaths& paths() { return services_.paths; }
  Printer& printer() { return services_.printer; }
  Display& display() { return services_.display; }

  // Rows the display has now (at least 25); the video memory follows it.
  int displayRows();
  void present();

  std::optional<Key> pollKey();
  Key waitKey();
  std::optional<Key> waitKey(int timeoutMs);

  double secondsSinceMidnight() { return services_.clock.secondsSinceMidnight(); }
  void sleep(double seconds);

  void tone(int hertz, double ticks);
  void bell();

  // Hands the terminal to a command line or the interactive shell and takes it back.
  void runCommand(std::string_view commandLine);
  void runCommand(const CommandLine& commandLine);
  void runShell();
  // The last program run had a window of its own and left the terminal as it found it.
  bool commandRanInWindow() const { return services_.commands.ranInWindow(); }

  // The user's alert program with these arguments, in the background; nothing, or why it
  // could not be started.
  std::optional<std::string> startAlertProgram(const std::vector<std::string>& arguments);
  // A desktop notification, after the screen is up to date.
  void notify(std::string_view text);

 private:
  Services services_;
  VideoMemory video_;
};

}  // namespace bellwort
