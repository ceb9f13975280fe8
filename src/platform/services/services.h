// The services of the platform layer, each an interface with a real Linux implementation
// (linux_*.h) and a test double (tests/testkit). Nothing here knows a screen of the system.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codecs/command_line.h"
#include "platform/codecs/key.h"
#include "platform/codecs/video_memory.h"

namespace bellwort {

// Renders the video memory on the terminal.
class Display {
 public:
  virtual ~Display() = default;
  // Rows the display has; at least 25.
  virtual int rows() const = 0;
  // Brings the screen up to date with the memory and clears its written marks.
  virtual void present(VideoMemory& memory) = 0;
  // A child program takes the terminal over and gives it back; afterwards only cells that
  // the program writes are sent, so what the child left stays visible until drawn over.
  // The command processor calls these around every child it starts.
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // The screen shown from now on is the program's last: it tells why the program ends and
  // waits for any key. Behind the notice of a terminal too small to show it, where no other
  // key acts, Ctrl+C is then taken as that key, so the program ends as it would have and its
  // screen is drawn where it fits, or else told on stderr.
  virtual void showingLastScreen() = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // A key when one is waiting; never blocks.
  virtual std::optional<Key> poll() = 0;
  // Sleeps until a key arrives or timeoutMs passes (negative: no limit); a wait with a limit
  // also ends when the terminal is resized.
  virtual std::optional<Key> wait(int timeoutMs) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Time of day in seconds since midnight, with fractions.
  virtual double secondsSinceMidnight() = 0;
  // Sleeps, without looking at the keyboard.
  virtual void sleep(double seconds) = 0;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Plays a tone and returns when it has sounded; a tick is 1/18.2 s.
  virtual void tone(int hertz, double ticks) = 0;
  // The console bell.
  virtual void bell() = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // The BIOS status byte of the first parallel printer (0x90 when ready).
  virtual std::uint8_t status() = 0;
  // Names the printout whose bytes follow (a spooler's job name, in code page 437). No job
  // is made until its first byte.
  virtual void beginJob(std::string_view name) = 0;
  // Sends bytes to the printer device; 0, or the DOS extended error of a device
  // failure (19 + critical error code: 21 not ready, 28 out of paper, 29 write fault).
  virtual int write(std::span<const std::uint8_t> bytes) = 0;
  // Ends the printout: 0 when the printer took all of it, else the error as for write (a
  // spooler that refused the job; the job is then cancelled).
  virtual int endJob() = 0;
  // Gives a printout up; a spooler's job is cancelled, not printed.
  virtual void abandonJob() = 0;
};

class CommandProcessor {
 public:
  virtual ~CommandProcessor() = default;
  // Runs one command line and returns when it ends; its exit status is not reported.
  // Built-ins (CD, COPY) run in process; other commands get the terminal meanwhile.
  virtual void run(const CommandLine& commandLine) = 0;
  // A line with nothing typed in it.
  void run(std::string_view commandLine) { run(CommandLine(std::string(commandLine))); }
  // The interactive shell, until the user leaves it.
  virtual void shell() = 0;
  // Whether the last program run (built-ins aside) had a window of its own, so that nothing
  // of it is left in the terminal.
  virtual bool ranInWindow() const { return false; }
};

// A program of the user's own started in the background on an event: it gets the terminal
// neither for input nor for output, and nobody waits for it to end.
class AlertProgram {
 public:
  virtual ~AlertProgram() = default;
  // Starts the program with these arguments (without a shell) and returns once it has
  // started, or failed to; nothing when all went well or no program is set, else what went
  // wrong, one line.
  virtual std::optional<std::string> start(const std::vector<std::string>& arguments) = 0;
};

// A desktop notification sent through the terminal itself, so it reaches the user's desktop
// also over SSH.
class Notifier {
 public:
  virtual ~Notifier() = default;
  // The text is UTF-8; no control character of it ever reaches the terminal.
  virtual void notify(std::string_view text) = 0;
};

}  // namespace bellwort
