// The environment settings the programs know: one table that --help prints and that start-up
// checks, so a misspelt BELLWORT_ name is refused instead of silently doing nothing.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bellwort {

struct KnownSetting {
  // The variable's name; with driveLetter set, the name without its last letter
  // ("BELLWORT_DRIVE_" stands for BELLWORT_DRIVE_A to BELLWORT_DRIVE_Z).
  std::string_view name;
  bool driveLetter;
  // The left column of the help ("BELLWORT_SOUND=MODE") and what it does, one paragraph
  // that the help wraps.
  std::string_view synopsis;
  std::string_view help;
};

std::span<const KnownSetting> KnownSettings();

// The environment part of every program's --help; no line is longer than 80 columns.
std::string EnvironmentHelp();

// The BELLWORT_ names of an environment (NAME=VALUE texts) that no known setting takes.
std::vector<std::string> UnknownSettingNames(const std::vector<std::string_view>& environment);

// Throws std::invalid_argument naming the first unknown BELLWORT_ name of this process's
// environment and every known setting.
void RefuseUnknownSettings();

}  // namespace bellwort
