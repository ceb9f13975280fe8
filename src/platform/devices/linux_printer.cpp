// The printer on Linux, by BELLWORT_PRINTER: a character device answering the lp driver's
// status ioctl, a CUPS queue taking one raw job per printout, a file, or the first of these
// that is there. Status comes back as the BIOS status byte of the first parallel printer.
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/codecs/escaped_text.h"
#include "platform/devices/cups_library.h"
#include "platform/devices/cups_printer.h"
#include "platform/devices/linux_devices.h"
#include "platform/devices/printer_status.h"
#include "platform/files/dos_paths.h"
#include "platform/files/posix_io.h"
#include "platform/files/unique_fd.h"

namespace bellwort {

namespace {

using namespace printer_status;

// The character devices of the USB printer class (usblp) have this major number.
constexpr unsigned kUsbMajor = 180;

class NoPrinter : public Printer {
 public:
  std::uint8_t status() override { return kNoPrinter; }
  void beginJob(std::string_view) override {}
  int write(std::span<const std::uint8_t>) override { return kNotReady; }
  int endJob() override { return 0; }
  void abandonJob() override {}
};

// A printer reached through a descriptor opened on its path for a printout and closed when
// the printout ends.
class DescriptorPrinter : public Printer {
 public:
  explicit DescriptorPrinter(std::string path) : path_(std::move(path)) {}
  ~DescriptorPrinter() override { closeDescriptor(); }
  void beginJob(std::string_view) override {}
  int endJob() final {
    const bool closed = closeDescriptor();
    return closed ? 0 : kWriteFault;
  }
  void abandonJob() final { closeDescriptor(); }

 protected:
  // False when the close reports that written bytes were lost (a file on a full disk or a
  // network file system that failed).
  bool closeDescriptor() {
    const int error = fd_.close();
    return error == 0 || error == EINTR;
  }
  const std::string path_;
  UniqueFd fd_;
};

// Appends each printout to a file. The file is opened when its status is asked, so that a
// file that cannot take a printout reads as a printer that is not ready; the printout then
// goes through that same descriptor. A FIFO opens without waiting for its reader: with none
// it is not ready (ENXIO) instead of holding the program.
class FilePrinter : public DescriptorPrinter {
 public:
  using DescriptorPrinter::DescriptorPrinter;
  std::uint8_t status() override { return openForAppending() ? kReady : kNoPrinter; }
  int write(std::span<const std::uint8_t> bytes) override {
    if (!openForAppending()) return kNotReady;
    const Transfer sent = WriteFully(fd_.get(), bytes.data(), bytes.size());
    if (sent.done < bytes.size()) return sent.error == ENOSPC ? kOutOfPaper : kWriteFault;
    return 0;
  }

 private:
  bool openForAppending() {
    if (fd_) return true;
    fd_.reset(::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644));
    if (!fd_) return false;
    // Once open, a FIFO whose reader is slow makes the writes wait as a printer would.
    const int flags = ::fcntl(fd_.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd_.get(), F_SETFL, flags & ~O_NONBLOCK);
    return true;
  }
};

// A parallel or USB printer device; the lp driver's raw status port becomes the BIOS byte.
class DevicePrinter : public DescriptorPrinter {
 public:
  using DescriptorPrinter::DescriptorPrinter;
  std::uint8_t status() override {
    // Between printouts the status is asked through a descriptor of its own.
    UniqueFd probe;
    if (!fd_) probe.reset(::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    const int fd = fd_ ? fd_.get() : probe.get();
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
    return result;
  }
  int write(std::span<const std::uint8_t> bytes) override {
    if (!fd_) {
      fd_.reset(::open(path_.c_str(), O_WRONLY | O_CLOEXEC));
      if (!fd_) return failure(errno);
      // Without it the lp driver waits for a printer out of paper or switched off for as
      // long as it takes, and the program with it; with it the write fails and says why.
      ::ioctl(fd_.get(), LPABORT, 1);
    }
    const Transfer sent = WriteFully(fd_.get(), bytes.data(), bytes.size());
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

// A device node is no printer for this program unless it can be opened: /dev/lp0 is often
// there without a port behind it, or open to the lp group only.
bool OpensForWriting(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return false;
  return UniqueFd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)).valid();
}

// The auto choice is made at the first use, so a program that never prints never asks CUPS
// (nor loads its library). Until a printer is found the choice is made again at every status
// asked and every printout, so a printer or spooler that comes up later is found on the retry.
class AutoPrinter : public Printer {
 public:
  explicit AutoPrinter(std::vector<std::string> devices) : devices_(std::move(devices)) {}
  std::uint8_t status() override { return chosen().status(); }
  void beginJob(std::string_view name) override {
    jobName_ = name;
    inJob_ = false;
    if (printer_) printer_->beginJob(name);
  }
  int write(std::span<const std::uint8_t> bytes) override {
    Printer& printer = inJob_ ? *printer_ : chosen();
    inJob_ = true;
    return printer.write(bytes);
  }
  int endJob() override {
    inJob_ = false;
    return printer_ ? printer_->endJob() : 0;
  }
  void abandonJob() override {
    inJob_ = false;
    if (printer_) printer_->abandonJob();
  }

 private:
  Printer& chosen() {
    if (found_) return *printer_;
    printer_ = choose();
    printer_->beginJob(jobName_);
    return *printer_;
  }
  std::unique_ptr<Printer> choose() {
    for (const std::string& device : devices_) {
      if (OpensForWriting(device)) {
        found_ = true;
        return std::make_unique<DevicePrinter>(device);
      }
    }
    std::string why;
    if (const CupsLibrary* cups = LoadCups(why);
        cups != nullptr && HasDefaultCupsDestination(*cups)) {
      found_ = true;
      return MakeCupsPrinter(*cups, "");
    }
    return std::make_unique<NoPrinter>();
  }

  std::vector<std::string> devices_;
  std::unique_ptr<Printer> printer_;
  std::string jobName_;
  bool found_ = false;
  bool inJob_ = false;
};

std::unique_ptr<Printer> MakeCupsQueuePrinter(const std::string& queue) {
  std::string why;
  const CupsLibrary* cups = LoadCups(why);
  if (cups == nullptr) {
    throw std::runtime_error("BELLWORT_PRINTER=" + EscapedText("cups:" + queue) + ": " + why +
                             "; install it or choose a device or file:PATH");
  }
  return MakeCupsPrinter(*cups, queue);
}

}  // namespace

std::uint8_t BiosPrinterStatus(int lpStatus, bool usbPrinterClass) {
  if (usbPrinterClass) lpStatus |= 0xC0;
  return static_cast<std::uint8_t>((lpStatus & 0xF8) ^ 0x48);
}

std::unique_ptr<Printer> MakeAutoPrinter(std::vector<std::string> devices) {
  return std::make_unique<AutoPrinter>(std::move(devices));
}

std::unique_ptr<Printer> MakePrinter(const PrinterSetting& setting) {
  struct Choose {
    std::unique_ptr<Printer> operator()(const printer::Auto&) const {
      return MakeAutoPrinter({"/dev/lp0", "/dev/usb/lp0"});
    }
    std::unique_ptr<Printer> operator()(const printer::Device& device) const {
      return std::make_unique<DevicePrinter>(device.path);
    }
    std::unique_ptr<Printer> operator()(const printer::Cups& cups) const {
      return MakeCupsQueuePrinter(cups.queue);
    }
    std::unique_ptr<Printer> operator()(const printer::File& file) const {
      return std::make_unique<FilePrinter>(AbsoluteHostPath(file.path));
    }
  };
  return std::visit(Choose{}, setting);
}

std::unique_ptr<Printer> MakeNoPrinter() {
  return std::make_unique<NoPrinter>();
}

}  // namespace bellwort
