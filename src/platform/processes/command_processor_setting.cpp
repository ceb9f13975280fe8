#include "platform/processes/command_processor_setting.h"

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "platform/files/dos_paths.h"
#include "platform/processes/commands.h"

namespace bellwort {

namespace {

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsPosixShell(const std::string& program) {
  static constexpr std::string_view kShells[] = {"sh", "dash", "bash", "ksh", "mksh", "zsh"};
  const std::string name = BaseName(program);
  return std::find(std::begin(kShells), std::end(kShells), name) != std::end(kShells);
}

}  // namespace

bool IsShellSetting(const std::vector<std::string>& words) {
  if (words.size() == 2) return IsPosixShell(words[0]) && words[1] == "-c";
  return words.size() == 3 && BaseName(words[0]) == "busybox" && words[1] == "sh" &&
         words[2] == "-c";
}

ComspecSetting ReadComspecSetting(std::string_view setting) {
  ComspecSetting comspec;
  const std::string text(setting);
  comspec.words = SplitCommandWords(text);
  if (comspec.words.empty()) {
    comspec.words = {"/bin/sh", "-c"};
    return comspec;
  }
  // Whichever POSIX shell reads the line, it reads ; > $( alike: what was typed is quoted.
  if (IsShellSetting(comspec.words)) return comspec;
  if (text == "dosbox" || text.rfind("dosbox:", 0) == 0) {
    comspec.kind = ComspecSetting::Kind::kDosBox;
    comspec.words = {"dosbox"};
    if (text.size() > 7) {
      comspec.dosboxConfiguration = AbsoluteHostPath(text.substr(7));
      if (::access(comspec.dosboxConfiguration.c_str(), R_OK) != 0) {
        throw std::invalid_argument("BELLWORT_COMSPEC=" + text + ": cannot read the DOSBox " +
                                    "configuration file " + comspec.dosboxConfiguration);
      }
    }
    return comspec;
  }
  comspec.kind = ComspecSetting::Kind::kOwnProgram;
  return comspec;
}

}  // namespace bellwort
