// The platform of a program that runs without a terminal (a service such as the web view):
// the DOS files and the clock are the real ones; there is no screen, keyboard, speaker,
// printer or command processor, and each of those services answers as an absent device does.
#pragma once

#include <memory>

#include "platform/services/platform.h"

namespace bellwort {

class HeadlessPlatform {
 public:
  // The drive mapping comes from the BELLWORT_DRIVE_ settings of the environment; a
  // BELLWORT_ name that no program knows is refused (std::invalid_argument).
  static std::unique_ptr<HeadlessPlatform> open();
  virtual ~HeadlessPlatform() = default;
  virtual Platform& platform() = 0;
};

}  // namespace bellwort
