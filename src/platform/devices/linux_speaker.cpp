// Tones on Linux, by the backend BELLWORT_SOUND names: the pcspkr input device, the
// virtual console's tone ioctl or its bell escape, a square wave through ALSA, the terminal
// bell, nothing, or a log file of "Hz ticks" lines. Every backend that sounds a tone takes
// its full time, as the PC speaker did, so alerts keep their rhythm; the terminal bell and
// no sound have no tone to time, so they spend no time on one and the alerts go on at once.
#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/codecs/escaped_text.h"
#include "platform/devices/alsa_library.h"
#include "platform/devices/linux_devices.h"
#include "platform/files/dos_paths.h"
#include "platform/files/file_calls.h"

namespace bellwort {

namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr int kPitClock = 1193180;

void SleepTicks(double ticks) {
  if (ticks <= 0) return;
  std::this_thread::sleep_for(std::chrono::duration<double>(ticks / kTicksPerSecond));
}

int TickMilliseconds(double ticks) {
  return static_cast<int>(std::lround(ticks * 1000.0 / kTicksPerSecond));
}

class SilentSpeaker : public Speaker {
 public:
  void tone(int, double) override {}
  void bell() override {}
};

class TerminalBellSpeaker : public Speaker {
 public:
  explicit TerminalBellSpeaker(TerminalControl& terminal) : terminal_(terminal) {}
  void tone(int, double) override { terminal_.writeControl("\a"); }
  void bell() override { terminal_.writeControl("\a"); }

 protected:
  TerminalControl& terminal_;
};

class FileSpeaker : public Speaker {
 public:
  explicit FileSpeaker(std::string path) : path_(std::move(path)) {}
  void tone(int hertz, double ticks) override {
    char line[64];
    std::snprintf(line, sizeof line, "%d %g\n", hertz, ticks);
    append(line);
    SleepTicks(ticks);
  }
  void bell() override { append("bell\n"); }

 private:
  void append(const char* line) {
    // Opened for each line so the log can be read, moved or truncated while the program runs.
    const UniqueFd fd = OpenDataFile(FileCalls(), path_, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (!fd) return;
    const std::size_t length = std::char_traits<char>::length(line);
    [[maybe_unused]] const ssize_t written = ::write(fd.get(), line, length);
  }
  std::string path_;
};

// The pcspkr driver's input device: EV_SND / SND_TONE with the frequency, 0 to stop.
class PcSpeaker : public Speaker {
 public:
  PcSpeaker(UniqueFd fd, TerminalControl& terminal) : fd_(std::move(fd)), terminal_(terminal) {}
  void tone(int hertz, double ticks) override {
    send(hertz);
    SleepTicks(ticks);
    send(0);
  }
  void bell() override { terminal_.writeControl("\a"); }

  static UniqueFd openDevice() {
    UniqueFd fd(::open("/dev/input/by-path/platform-pcspkr-event-spkr", O_WRONLY | O_CLOEXEC));
    if (fd) return fd;
    DIR* dir = ::opendir("/dev/input");
    if (dir == nullptr) return fd;
    while (dirent* entry = ::readdir(dir)) {
      if (std::string(entry->d_name).rfind("event", 0) != 0) continue;
      const std::string path = std::string("/dev/input/") + entry->d_name;
      fd.reset(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
      if (!fd) continue;
      unsigned long sounds = 0;
      if (::ioctl(fd.get(), EVIOCGBIT(EV_SND, sizeof sounds), &sounds) >= 0 &&
          (sounds & (1UL << SND_TONE))) {
        ::closedir(dir);
        return fd;
      }
    }
    ::closedir(dir);
    return UniqueFd();
  }

 private:
  void send(int hertz) {
    input_event event{};
    event.type = EV_SND;
    event.code = SND_TONE;
    event.value = hertz;
    [[maybe_unused]] const ssize_t written = ::write(fd_.get(), &event, sizeof event);
  }
  UniqueFd fd_;
  TerminalControl& terminal_;
};

bool IsVirtualConsole(int fd) {
  char type = 0;
  return fd >= 0 && ::ioctl(fd, KDGKBTYPE, &type) == 0;
}

// A Linux virtual console: the tone ioctl when the console is ours, otherwise its bell
// escape, which sets the bell's pitch and length before BEL sounds it.
class ConsoleSpeaker : public Speaker {
 public:
  explicit ConsoleSpeaker(TerminalControl& terminal) : terminal_(terminal) {}
  void tone(int hertz, double ticks) override {
    const int fd = terminal_.ttyDescriptor();
    if (hertz > 0 && ::ioctl(fd, KIOCSOUND, kPitClock / hertz) == 0) {
      SleepTicks(ticks);
      ::ioctl(fd, KIOCSOUND, 0);
      return;
    }
    // The console takes pitch and length when the BEL comes, so its own are put back at once
    // and bells after this program sound as they did before it.
    terminal_.writeControl("\x1b[10;" + std::to_string(hertz) + "]\x1b[11;" +
                           std::to_string(TickMilliseconds(ticks)) + "]\a\x1b[10]\x1b[11]");
    SleepTicks(ticks);
  }
  void bell() override { terminal_.writeControl("\x1b[10]\x1b[11]\a"); }

 private:
  TerminalControl& terminal_;
};

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// A square wave through ALSA's default device. The library and the device are opened at the
// first tone, so a program that sounds no alert never loads ALSA; when either is missing the
// tones fall back to the terminal bell.
class AlsaSpeaker : public Speaker {
 public:
  AlsaSpeaker(const AlsaLibrary* alsa, TerminalControl& terminal)
      : alsa_(alsa), terminal_(terminal) {}
  ~AlsaSpeaker() override {
    if (pcm_ != nullptr) alsa_->close(pcm_);
  }
  void tone(int hertz, double ticks) override {
    if (!opened()) {
      terminal_.writeControl("\a");
      return;
    }
    const int frames = static_cast<int>(kRate * ticks / kTicksPerSecond);
    std::vector<std::int16_t> wave(static_cast<std::size_t>(std::max(frames, 0)));
    const double period = hertz > 0 ? static_cast<double>(kRate) / hertz : 0;
    for (int i = 0; i < frames; ++i) {
      const bool high = period > 0 && std::fmod(i, period) < period / 2;
      wave[static_cast<std::size_t>(i)] = high ? 6000 : -6000;
    }
    snd_pcm_sframes_t done = 0;
    while (done < frames) {
      const snd_pcm_sframes_t n =
          alsa_->writei(pcm_, wave.data() + done, static_cast<snd_pcm_uframes_t>(frames - done));
      if (n < 0) {
        if (alsa_->recover(pcm_, static_cast<int>(n), 1) < 0) {
          SleepTicks(ticks);
          return;
        }
        continue;
      }
      done += n;
    }
    alsa_->drain(pcm_);
    alsa_->prepare(pcm_);
  }
  void bell() override { terminal_.writeControl("\a"); }

 private:
  bool opened() {
    if (tried_) return pcm_ != nullptr;
    tried_ = true;
    std::string why;
    if (alsa_ == nullptr) alsa_ = LoadAlsa(why);
    if (alsa_ == nullptr) return false;
    alsa_->setErrorHandler(QuietAlsa);  // ALSA must never write on our terminal
    if (alsa_->open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
      pcm_ = nullptr;
      return false;
    }
    if (alsa_->setParams(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                         100000) < 0) {
      alsa_->close(pcm_);
      pcm_ = nullptr;
    }
    return pcm_ != nullptr;
  }

  static constexpr unsigned kRate = 48000;
  const AlsaLibrary* alsa_;
  TerminalControl& terminal_;
  snd_pcm_t* pcm_ = nullptr;
  bool tried_ = false;
};

// The auto choice: the pcspkr device, else on a Linux console its tone, else ALSA (loaded at
// the first tone, falling back to the terminal bell).
std::unique_ptr<Speaker> MakeAutoSpeaker(TerminalControl& terminal) {
  if (UniqueFd fd = PcSpeaker::openDevice()) {
    return std::make_unique<PcSpeaker>(std::move(fd), terminal);
  }
  if (IsVirtualConsole(terminal.ttyDescriptor())) return std::make_unique<ConsoleSpeaker>(terminal);
  return std::make_unique<AlsaSpeaker>(nullptr, terminal);
}

std::unique_ptr<Speaker> MakeAlsaSpeaker(TerminalControl& terminal) {
  std::string why;
  const AlsaLibrary* alsa = LoadAlsa(why);
  if (alsa == nullptr) {
    throw std::runtime_error("BELLWORT_SOUND=alsa: " + why +
                             "; install it or choose another BELLWORT_SOUND");
  }
  return std::make_unique<AlsaSpeaker>(alsa, terminal);
}

// A pcspkr device that cannot be opened here falls back to the terminal bell.
std::unique_ptr<Speaker> MakePcSpeaker(TerminalControl& terminal) {
  if (UniqueFd fd = PcSpeaker::openDevice()) {
    return std::make_unique<PcSpeaker>(std::move(fd), terminal);
  }
  return std::make_unique<TerminalBellSpeaker>(terminal);
}

}  // namespace

std::unique_ptr<Speaker> MakeBellSpeaker(const SoundSetting& setting, TerminalControl& terminal) {
  if (const auto* file = std::get_if<sound::File>(&setting)) {
    return std::make_unique<FileSpeaker>(AbsoluteHostPath(file->path));
  }
  if (std::holds_alternative<sound::Off>(setting)) return std::make_unique<SilentSpeaker>();
  if (std::holds_alternative<sound::Console>(setting) ||
      (std::holds_alternative<sound::Auto>(setting) &&
       IsVirtualConsole(terminal.ttyDescriptor()))) {
    return std::make_unique<ConsoleSpeaker>(terminal);
  }
  return std::make_unique<TerminalBellSpeaker>(terminal);
}

std::unique_ptr<Speaker> MakeSpeaker(const SoundSetting& setting, TerminalControl& terminal) {
  struct Choose {
    TerminalControl& terminal;
    std::unique_ptr<Speaker> operator()(const sound::Auto&) const {
      return MakeAutoSpeaker(terminal);
    }
    std::unique_ptr<Speaker> operator()(const sound::PcSpeaker&) const {
      return MakePcSpeaker(terminal);
    }
    std::unique_ptr<Speaker> operator()(const sound::Console&) const {
      return std::make_unique<ConsoleSpeaker>(terminal);
    }
    std::unique_ptr<Speaker> operator()(const sound::Alsa&) const {
      return MakeAlsaSpeaker(terminal);
    }
    std::unique_ptr<Speaker> operator()(const sound::Bell&) const {
      return std::make_unique<TerminalBellSpeaker>(terminal);
    }
    std::unique_ptr<Speaker> operator()(const sound::Off&) const {
      return std::make_unique<SilentSpeaker>();
    }
    std::unique_ptr<Speaker> operator()(const sound::File& file) const {
      return std::make_unique<FileSpeaker>(AbsoluteHostPath(file.path));
    }
  };
  return std::visit(Choose{terminal}, setting);
}

}  // namespace bellwort
