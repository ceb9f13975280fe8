#include "platform/program/headless_platform.h"

#include "platform/devices/linux_clock.h"
#include "platform/devices/linux_devices.h"
#include "platform/program/known_settings.h"
#include "platform/services/absent_devices.h"

namespace bellwort {

namespace {

// No key ever arrives; a wait with a limit passes its time, one without returns at once
// instead of blocking the service for ever.
class NoKeyboard : public Keyboard {
 public:
  explicit NoKeyboard(Clock& clock) : clock_(clock) {}
  std::optional<Key> poll() override { return std::nullopt; }
  std::optional<Key> wait(int timeoutMs) override {
    if (timeoutMs > 0) clock_.sleep(timeoutMs / 1000.0);
    return std::nullopt;
  }

 private:
  Clock& clock_;
};

class RealHeadlessPlatform : public HeadlessPlatform {
 public:
  RealHeadlessPlatform()
      : keyboard_(clock_),
        paths_(DosPaths::fromEnvironment(ReadDriveSettings())),
        platform_(Services{display_, keyboard_, clock_, speaker_, *printer_, commands_, paths_}) {}
  Platform& platform() override { return platform_; }

 private:
  LinuxClock clock_;
  NoDisplay display_;
  NoKeyboard keyboard_;
  NoSpeaker speaker_;
  std::unique_ptr<Printer> printer_ = MakeNoPrinter();
  NoCommandProcessor commands_;
  DosPaths paths_;
  Platform platform_;
};

}  // namespace

std::unique_ptr<HeadlessPlatform> HeadlessPlatform::open() {
  RefuseUnknownSettings();
  return std::make_unique<RealHeadlessPlatform>();
}

}  // namespace bellwort
