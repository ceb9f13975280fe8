// The environment settings the programs know: one table of entries, each with its name, what
// it means when unset, the programs that read it, its help and the reading of its value. The
// programs' --help (and so their man pages) print the table, start-up refuses a BELLWORT_
// name that is not in it, and a program reads a setting only through its entry.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/device_settings.h"
#include "platform/files/dos_paths.h"
#include "platform/processes/command_processor_setting.h"
#include "platform/terminal/terminal_notifier.h"

namespace bellwort {

// The programs, as the readers of a setting.
enum SettingReader : unsigned {
  kReadByBellwort = 1U << 0U,
  kReadBySetwell = 1U << 1U,
  kReadByKeyloom = 1U << 2U,
  kReadByFindlst = 1U << 3U,
  kReadByWeb = 1U << 4U,
};

struct KnownSetting {
  // The variable's name; with driveLetter set, the name without its last letter
  // ("BELLWORT_DRIVE_" stands for BELLWORT_DRIVE_A to BELLWORT_DRIVE_Z).
  std::string_view name;
  bool driveLetter = false;
  // What an unset or empty variable means, read as if it were its value ("" for nothing).
  std::string_view defaultValue;
  // The programs whose behaviour it changes (SettingReader bits); their --help lists it.
  unsigned readers = 0;
  // The left column of the help ("BELLWORT_SOUND=MODE") and what it does, one paragraph
  // that the help wraps.
  std::string_view synopsis;
  std::string_view help;
};

// A setting with one value, and how its text becomes that value (std::invalid_argument,
// naming the setting and the value, when it cannot).
template <typename Value>
struct Setting : KnownSetting {
  Value (*read)(std::string_view text);
};

// The value of an environment variable; nothing when it is unset.
using SettingLookup = std::function<std::optional<std::string>(std::string_view name)>;
std::optional<std::string> ProcessEnvironment(std::string_view name);

extern const KnownSetting kDriveSetting;                 // BELLWORT_DRIVE_X
extern const Setting<SoundSetting> kSoundSetting;        // BELLWORT_SOUND
extern const Setting<PrinterSetting> kPrinterSetting;    // BELLWORT_PRINTER
extern const Setting<ComspecSetting> kComspecSetting;    // BELLWORT_COMSPEC
extern const Setting<int> kEscWaitSetting;               // BELLWORT_ESC_MS, milliseconds
extern const Setting<std::string> kAlertCommandSetting;  // BELLWORT_ALERT_COMMAND
extern const Setting<NotifyChoice> kNotifySetting;       // BELLWORT_NOTIFY
extern const Setting<std::string> kShellSetting;         // SHELL, a program that runs

// Every entry, in the order --help lists them.
std::span<const KnownSetting* const> KnownSettings();

// The setting's value in the environment: its text read by its entry, the default's when the
// variable is unset or empty.
template <typename Value>
Value Read(const Setting<Value>& setting, const SettingLookup& lookup = ProcessEnvironment) {
  std::optional<std::string> text = lookup(setting.name);
  if (!text || text->empty()) text = std::string(setting.defaultValue);
  return setting.read(*text);
}

// The drives that BELLWORT_DRIVE_A .. BELLWORT_DRIVE_Z set (an empty one sets nothing), or
// BELLWORT_DRIVE_a .. BELLWORT_DRIVE_z where the capital is unset.
DosPaths::DriveMap ReadDriveSettings(const SettingLookup& lookup = ProcessEnvironment);

// The environment part of a program's --help ("bellwort", "setwell", ...): the settings it
// reads. No line is longer than 80 columns.
std::string EnvironmentHelp(std::string_view program);

// The BELLWORT_ names of an environment (NAME=VALUE texts) that no known setting takes.
std::vector<std::string> UnknownSettingNames(const std::vector<std::string_view>& environment);

// Throws std::invalid_argument naming the first unknown BELLWORT_ name of this process's
// environment and every known setting.
void RefuseUnknownSettings();

}  // namespace bellwort
