#include "platform/devices/device_settings.h"

#include <sys/stat.h>

#include <stdexcept>

#include "platform/codecs/escaped_text.h"

namespace bellwort {

namespace {

// The text after prefix when text starts with it.
bool After(std::string_view text, std::string_view prefix, std::string& rest) {
  if (!text.starts_with(prefix)) return false;
  rest = text.substr(prefix.size());
  return true;
}

}  // namespace

SoundSetting ReadSoundSetting(std::string_view text) {
  if (std::string path; After(text, "file:", path) && !path.empty()) return sound::File{path};
  if (text == "auto") return sound::Auto{};
  if (text == "pcspkr") return sound::PcSpeaker{};
  if (text == "console") return sound::Console{};
  if (text == "alsa") return sound::Alsa{};
  if (text == "bell") return sound::Bell{};
  if (text == "off") return sound::Off{};
  throw std::invalid_argument("BELLWORT_SOUND=" + EscapedText(text) +
                              " is not one of auto, pcspkr, console, alsa, bell, off, file:PATH");
}

PrinterSetting ReadPrinterSetting(std::string_view text) {
  if (text == "auto") return printer::Auto{};
  if (std::string queue; After(text, "cups:", queue)) return printer::Cups{queue};
  if (std::string path; After(text, "file:", path) && !path.empty()) return printer::File{path};
  if (text.starts_with('/')) {
    // A path that is there must be a device: a regular file named here would be written
    // from its first byte by every printout, each one over the last.
    const std::string path(text);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISCHR(info.st_mode)) {
      throw std::invalid_argument("BELLWORT_PRINTER=" + EscapedText(path) +
                                  " is not a printer device; to append the printouts to a "
                                  "file, set BELLWORT_PRINTER=file:" +
                                  EscapedText(path));
    }
    return printer::Device{path};
  }
  throw std::invalid_argument("BELLWORT_PRINTER=" + EscapedText(text) +
                              " is not one of auto, a device path, cups:QUEUE, cups:, file:PATH");
}

}  // namespace bellwort
