// The real platform: the terminal and clock of this process with the speaker, printer,
// command processor, alert program and notifications that the BELLWORT_ settings choose.
#include "platform/program/linux_platform.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/codecs/escaped_text.h"
#include "platform/devices/linux_clock.h"
#include "platform/devices/linux_devices.h"
#include "platform/processes/alert_program.h"
#include "platform/processes/linux_command_processor.h"
#include "platform/program/known_settings.h"
#include "platform/terminal/linux_terminal.h"
#include "platform/terminal/terminal_notifier.h"

namespace bellwort {

namespace {

// The editors lie beside the running program; /proc/self/exe names it even when it was
// started through PATH or a symbolic link.
std::string ExecutableDirectory(const std::string& executablePath) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || self.empty()) self = std::filesystem::absolute(executablePath, error);
  return self.parent_path().string();
}

std::unique_ptr<Speaker> MakeSpeakerFor(DeviceUse use, TerminalControl& terminal) {
  const SoundSetting setting = Read(kSoundSetting);
  if (use == DeviceUse::kBellOnly) return MakeBellSpeaker(setting, terminal);
  return MakeSpeaker(setting, terminal);
}

// A program that never prints still refuses a setting that is wrong, as every program does.
std::unique_ptr<Printer> MakePrinterFor(DeviceUse use) {
  const PrinterSetting setting = Read(kPrinterSetting);
  if (use == DeviceUse::kBellOnly) return MakeNoPrinter();
  return MakePrinter(setting);
}

// The terminal's own setting, read before the devices' as the terminal is set up first.
LinuxTerminal& WithEscWait(LinuxTerminal& terminal) {
  terminal.setEscWait(Read(kEscWaitSetting));
  return terminal;
}

class RealPlatform : public LinuxPlatform {
 public:
  RealPlatform(const std::string& executablePath, DeviceUse use)
      : programName_(std::filesystem::path(executablePath).filename().string()),
        speaker_(MakeSpeakerFor(use, WithEscWait(terminal_))),
        printer_(MakePrinterFor(use)),
        paths_(DosPaths::fromEnvironment(ReadDriveSettings())),
        commands_(MakeCommandProcessor(terminal_, paths_, ExecutableDirectory(executablePath),
                                       {Read(kComspecSetting), Read(kShellSetting)})),
        alertProgram_(MakeAlertProgram(Read(kAlertCommandSetting), AlertProgramLogPath())),
        notifier_(terminal_, Read(kNotifySetting)),
        platform_(Services{terminal_, terminal_, clock_, *speaker_, *printer_, *commands_, paths_,
                           alertProgram_.get(), &notifier_}) {
    // Every setting is checked before the terminal changes, so a bad one leaves it alone.
    terminal_.start();
  }
  ~RealPlatform() override { close(); }

  Platform& platform() override { return platform_; }
  void close() override {
    terminal_.finish(platform_.video());
    // Once the terminal is the shell's again, each drive that stopped a file is named with
    // the way to map it, so an error code on the screen is not all the sysop has to go on.
    if (closed_) return;
    closed_ = true;
    for (const std::string& line : paths_.mappingAdvice()) {
      ReportFailure(programName_, line);
    }
  }

 private:
  std::string programName_;
  bool closed_ = false;
  LinuxTerminal terminal_;
  LinuxClock clock_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<Printer> printer_;
  DosPaths paths_;
  std::unique_ptr<CommandProcessor> commands_;
  std::unique_ptr<AlertProgram> alertProgram_;
  TerminalNotifier notifier_;
  Platform platform_;
};

}  // namespace

std::unique_ptr<LinuxPlatform> LinuxPlatform::open(const std::string& executablePath,
                                                   DeviceUse use) {
  RefuseUnknownSettings();
  return std::make_unique<RealPlatform>(executablePath, use);
}

}  // namespace bellwort
