// The real platform on a Linux terminal: the terminal (renderer, keyboard, clock), and the
// speaker, printer and command processor chosen by the BELLWORT_ environment settings.
// Constructing it takes the terminal into raw mode; destroying it, or any signal or crash
// meanwhile, gives the terminal back as it was.
#pragma once

#include <memory>
#include <string>

#include "platform/services/platform.h"

namespace bellwort {

// What a program uses of the PC's devices: the monitor sounds tones and prints; the editors
// only ring the bell, so they open no tone device, printer or library for either.
enum class DeviceUse { kBellOnly, kTonesAndPrinter };

class LinuxPlatform {
 public:
  // executablePath is argv[0]; the editors are looked for beside it. Every setting is
  // checked first (an unknown BELLWORT_ name too), so a bad one leaves the terminal alone.
  static std::unique_ptr<LinuxPlatform> open(const std::string& executablePath, DeviceUse use);
  virtual ~LinuxPlatform() = default;
  virtual Platform& platform() = 0;
  // Gives the terminal back now (cursor shown at the cursor the program set).
  virtual void close() = 0;
};

}  // namespace bellwort
