// The printer on Linux, by BELLWORT_PRINTER: a character device answering the lp driver's
// status ioctl, a CUPS queue taking one raw job per printout, a file, or the first of these
// that is there. Status comes back as the BIOS status byte of the first parallel printer.
#include <cups/cups.h>
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dos_paths.h"
#include "platform/escaped_text.h"
#include "platform/linux_services.h"
#include "platform/posix_io.h"

namespace bellwort {

namespace {

constexpr std::uint8_t kReady = 0x90;      // not busy, selected
constexpr std::uint8_t kNoPrinter = 0x08;  // I/O error, not selected
constexpr std::uint8_t kPaperOut = 0x30;   // out of paper, selected
constexpr std::uint8_t kBusy = 0x10;       // busy, selected
constexpr int kNotReady = 21;
constexpr int kOutOfPaper = 28;
constexpr int kWriteFault = 29;

int ErrorForStatus(std::uint8_t status) {
  if (status & 0x20) return kOutOfPaper;
  if (!(status & 0x10) || (status & 0x08) || (status & 0x01)) return kNotReady;
  return kWriteFault;
}

// The character devices of the USB printer class (usblp) have this major number.
constexpr unsigned kUsbMajor = 180;

class NoPrinter : public Printer {
 public:
  std::uint8_t status() override { return kNoPrinter; }
  int write(std::span<const std::uint8_t>) override { return kNotReady; }
  void endJob() override {}
};

// A printer reached through a descriptor opened on its path at the first byte of a printout
// and closed when the printout ends.
class DescriptorPrinter : public Printer {
 public:
  explicit DescriptorPrinter(std::string path) : path_(std::move(path)) {}
  ~DescriptorPrinter() override { endJob(); }
  void endJob() final {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 protected:
  const std::string path_;
  int fd_ = -1;
};

class FilePrinter : public DescriptorPrinter {
 public:
  using DescriptorPrinter::DescriptorPrinter;
  std::uint8_t status() override { return kReady; }
  int write(std::span<const std::uint8_t> bytes) override {
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) return kNotReady;
    const Transfer sent = WriteFully(fd_, bytes.data(), bytes.size());
    if (sent.done < bytes.size()) return sent.error == ENOSPC ? kOutOfPaper : kWriteFault;
    return 0;
  }
};

// A parallel or USB printer device; the lp driver's raw status port becomes the BIOS byte.
class DevicePrinter : public DescriptorPrinter {
 public:
  using DescriptorPrinter::DescriptorPrinter;
  std::uint8_t status() override {
    const int fd = fd_ >= 0 ? fd_ : ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return kNoPrinter;
    int raw = 0;
    std::uint8_t result = kNoPrinter;
    if (::ioctl(fd, LPGETSTATUS, &raw) == 0) {
      struct stat device {};
      const bool usb = ::fstat(fd, &device) == 0 && major(device.st_rdev) == kUsbMajor;
      result = BiosPrinterStatus(raw, usb);
    } else {
      // A device of no lp driver has no status to give: open and taking no error, it counts
      // as ready.
      result = kReady;
    }
    if (fd != fd_) ::close(fd);
    return result;
  }
  int write(std::span<const std::uint8_t> bytes) override {
    if (fd_ < 0) {
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd_ < 0) return failure(errno);
      // Without it the lp driver waits for a printer out of paper or switched off for as
      // long as it takes, and the program with it; with it the write fails and says why.
      ::ioctl(fd_, LPABORT, 1);
    }
    const Transfer sent = WriteFully(fd_, bytes.data(), bytes.size());
    if (sent.done < bytes.size()) return failure(sent.error);
    return 0;
  }

 private:
  // The lp drivers say ENOSPC for paper out; otherwise the status port tells.
  int failure(int error) {
    if (error == ENOSPC) return kOutOfPaper;
    return ErrorForStatus(status());
  }
};

// A CUPS destination: one raw job from the first byte of a printout to endJob().
class CupsPrinter : public Printer {
 public:
  explicit CupsPrinter(std::string queue) : queue_(std::move(queue)) {}
  ~CupsPrinter() override { endJob(); }

  std::uint8_t status() override {
    cups_dest_t* dest = findDestination();
    if (dest == nullptr) return kNoPrinter;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char* reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
    std::uint8_t result = kReady;
    const std::string why = reasons ? reasons : "";
    if (why.find("media-empty") != std::string::npos ||
        why.find("media-needed") != std::string::npos) {
      result = kPaperOut;
    } else if ((state && std::strcmp(state, "5") == 0) ||
               (accepting && std::strcmp(accepting, "true") != 0) ||
               why.find("-error") != std::string::npos ||
               why.find("offline") != std::string::npos) {
      result = kNoPrinter;
    } else if (state && std::strcmp(state, "3") != 0 && std::strcmp(state, "4") != 0) {
      result = kBusy;
    }
    cupsFreeDests(1, dest);
    return result;
  }

  int write(std::span<const std::uint8_t> bytes) override {
    if (!startJob()) return kNotReady;
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(bytes.data()),
                             bytes.size()) != HTTP_STATUS_CONTINUE) {
      endJob();
      return kWriteFault;
    }
    return 0;
  }

  void endJob() override {
    if (dest_ != nullptr) {
      if (jobId_ > 0) cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest_, info_);
      cupsFreeDestInfo(info_);
      cupsFreeDests(1, dest_);
    }
    dest_ = nullptr;
    info_ = nullptr;
    jobId_ = 0;
  }

 private:
  cups_dest_t* findDestination() {
    return cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue_.empty() ? nullptr : queue_.c_str(), nullptr);
  }

  bool startJob() {
    if (jobId_ > 0) return true;
    dest_ = findDestination();
    if (dest_ == nullptr) return false;
    info_ = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest_);
    if (info_ == nullptr ||
        cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest_, info_, &jobId_, "Bellwort", 0, nullptr) !=
            IPP_STATUS_OK ||
        cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest_, info_, jobId_, "Bellwort", CUPS_FORMAT_RAW,
                              0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
      jobId_ = 0;
      endJob();
      return false;
    }
    return true;
  }

  std::string queue_;
  cups_dest_t* dest_ = nullptr;
  cups_dinfo_t* info_ = nullptr;
  int jobId_ = 0;
};

// A device node is no printer for this program unless it can be opened: /dev/lp0 is often
// there without a port behind it, or open to the lp group only.
bool OpensForWriting(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// The auto choice is made at the first use, so a program that never prints never asks CUPS.
class AutoPrinter : public Printer {
 public:
  explicit AutoPrinter(std::vector<std::string> devices) : devices_(std::move(devices)) {}
  std::uint8_t status() override { return chosen().status(); }
  int write(std::span<const std::uint8_t> bytes) override { return chosen().write(bytes); }
  void endJob() override {
    if (printer_) printer_->endJob();
  }

 private:
  Printer& chosen() {
    if (!printer_) {
      for (const std::string& device : devices_) {
        if (OpensForWriting(device)) {
          printer_ = std::make_unique<DevicePrinter>(device);
          return *printer_;
        }
      }
      if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr)) {
        cupsFreeDests(1, dest);
        printer_ = std::make_unique<CupsPrinter>("");
      } else {
        printer_ = std::make_unique<NoPrinter>();
      }
    }
    return *printer_;
  }
  std::vector<std::string> devices_;
  std::unique_ptr<Printer> printer_;
};

}  // namespace

std::uint8_t BiosPrinterStatus(int lpStatus, bool usbPrinterClass) {
  if (usbPrinterClass) lpStatus |= 0xC0;
  return static_cast<std::uint8_t>((lpStatus & 0xF8) ^ 0x48);
}

std::unique_ptr<Printer> MakeAutoPrinter(std::vector<std::string> devices) {
  return std::make_unique<AutoPrinter>(std::move(devices));
}

std::unique_ptr<Printer> MakePrinter(std::string_view setting) {
  const std::string mode(setting.empty() ? "auto" : setting);
  if (mode == "auto") return MakeAutoPrinter({"/dev/lp0", "/dev/usb/lp0"});
  if (mode.rfind("file:", 0) == 0 && mode.size() > 5) {
    return std::make_unique<FilePrinter>(AbsoluteHostPath(mode.substr(5)));
  }
  if (mode.rfind("cups:", 0) == 0) return std::make_unique<CupsPrinter>(mode.substr(5));
  if (!mode.empty() && mode[0] == '/') return std::make_unique<DevicePrinter>(mode);
  throw std::invalid_argument("BELLWORT_PRINTER=" + EscapedText(mode) +
                              " is not one of auto, a device path, cups:QUEUE, cups:, file:PATH");
}

}  // namespace bellwort
