#include "platform/processes/command_processor_setting.h"

#include <unistd.h>

#include <stdexcept>

#include "platform/files/dos_paths.h"
#include "platform/processes/commands.h"

namespace bellwort {

ComspecSetting ReadComspecSetting(const char* setting) {
  ComspecSetting comspec;
  const std::string text = setting != nullptr ? setting : "";
  comspec.words = SplitCommandWords(text);
  if (comspec.words.empty() || comspec.words == std::vector<std::string>{"/bin/sh", "-c"}) {
    comspec.words = {"/bin/sh", "-c"};
    return comspec;
  }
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
