// Factories of the Linux speaker and printer, chosen by their BELLWORT_ settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/services.h"
#include "platform/services/terminal_control.h"

namespace bellwort {

// BELLWORT_SOUND: auto (default), pcspkr, console, alsa, bell, off, file:PATH. ALSA's library
// is loaded only for alsa (at once, refusing the setting when it is missing) or when auto
// comes to it (at the first tone, falling back to the terminal bell).
std::unique_ptr<Speaker> MakeSpeaker(std::string_view setting, TerminalControl& terminal);
// The speaker of a program that only rings the bell, by the same setting: no tone device or
// sound library is opened.
std::unique_ptr<Speaker> MakeBellSpeaker(std::string_view setting, TerminalControl& terminal);

// BELLWORT_PRINTER: auto (default), a device path, cups:QUEUE, cups:, file:PATH. CUPS's
// library is loaded only for cups: (at once, refusing the setting when it is missing) or when
// auto comes to it.
std::unique_ptr<Printer> MakePrinter(std::string_view setting);
// Refuses a setting that MakePrinter would refuse (std::invalid_argument), opening nothing.
void CheckPrinterSetting(std::string_view setting);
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
