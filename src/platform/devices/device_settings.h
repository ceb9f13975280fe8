// What BELLWORT_SOUND and BELLWORT_PRINTER choose, each read once into one of its kinds, which
// the speaker's and the printer's factories then switch on. Reading opens nothing.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace bellwort {

namespace sound {
struct Auto {};  // the pcspkr device, else the console's tone, else ALSA, else the bell
struct PcSpeaker {};
struct Console {};
struct Alsa {};
struct Bell {};
struct Off {};
struct File {        // each tone and bell logged as a line
  std::string path;  // as the sysop wrote it, taken against the current directory when opened
};
}  // namespace sound

using SoundSetting = std::variant<sound::Auto, sound::PcSpeaker, sound::Console, sound::Alsa,
                                  sound::Bell, sound::Off, sound::File>;

// auto, pcspkr, console, alsa, bell, off or file:PATH; anything else is std::invalid_argument
// naming the setting and its value.
SoundSetting ReadSoundSetting(std::string_view text);

namespace printer {
struct Auto {};  // /dev/lp0, else /dev/usb/lp0, else the CUPS default queue
struct Device {  // a character device answering the lp driver
  std::string path;
};
struct Cups {         // one raw job per printout
  std::string queue;  // empty: the default queue
};
struct File {  // each printout appended
  std::string path;
};
}  // namespace printer

using PrinterSetting = std::variant<printer::Auto, printer::Device, printer::Cups, printer::File>;

// auto, a device path, cups:QUEUE, cups: or file:PATH; anything else, or a path that is there
// and is not a character device, is std::invalid_argument naming the setting and its value.
PrinterSetting ReadPrinterSetting(std::string_view text);

}  // namespace bellwort
