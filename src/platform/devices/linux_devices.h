// Factories of the Linux speaker and printer, chosen by their BELLWORT_ settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/device_settings.h"
#include "platform/services/services.h"
#include "platform/services/terminal_control.h"

namespace bellwort {

// The speaker BELLWORT_SOUND chose. ALSA's library is loaded only for alsa (at once,
// std::runtime_error when it is missing) or when auto comes to it (at the first tone, falling
// back to the terminal bell).
std::unique_ptr<Speaker> MakeSpeaker(const SoundSetting& setting, TerminalControl& terminal);
// The speaker of a program that only rings the bell, by the same setting: no tone device or
// sound library is opened.
std::unique_ptr<Speaker> MakeBellSpeaker(const SoundSetting& setting, TerminalControl& terminal);

// The printer BELLWORT_PRINTER chose. CUPS's library is loaded only for cups: (at once,
// std::runtime_error when it is missing) or when auto comes to it.
std::unique_ptr<Printer> MakePrinter(const PrinterSetting& setting);
// The printer of a program that never prints.
std::unique_ptr<Printer> MakeNoPrinter();
// The BIOS printer status byte of an lp driver's LPGETSTATUS answer: (raw & 0xF8) ^ 0x48. A USB
// printer class device answers only paper out, selected and no error; its absent busy and
// acknowledge lines read as idle.
std::uint8_t BiosPrinterStatus(int lpStatus, bool usbPrinterClass);
// The auto choice over the given devices (auto itself uses /dev/lp0, /dev/usb/lp0): the
// first that opens for writing, else the CUPS default destination, else no printer.
std::unique_ptr<Printer> MakeAutoPrinter(std::vector<std::string> devices);

}  // namespace bellwort
