// The real Linux speaker and printer, exercised on this machine.
#include "platform/devices/linux_devices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <thread>

#include "testkit/fake_platform.h"
#include "testkit/text_files.h"

namespace bellwort {
namespace {

using testing::ReadWholeFile;

using testing::FakePlatform;

class RecordingTerminal : public TerminalControl {
 public:
  void writeControl(std::string_view bytes) override { written += bytes; }
  int ttyDescriptor() const override { return -1; }
  std::string written;
};

TEST(Speaker, FileLogsTonesAndBells) {
  FakePlatform fake;
  RecordingTerminal terminal;
  const auto log = fake.root() / "tones.log";
  auto speaker = MakeSpeaker(ReadSoundSetting("file:" + log.string()), terminal);
  speaker->tone(1000, 1);
  speaker->tone(1300, 0.5);
  speaker->bell();
  EXPECT_EQ(ReadWholeFile(log), "1000 1\n1300 0.5\nbell\n");
  EXPECT_EQ(terminal.written, "");
}

// A log or printout named by a relative path stays where it was named, whatever CD the
// command processor runs meanwhile.
TEST(Speaker, ARelativeFileStaysPutAfterACd) {
  FakePlatform fake;
  RecordingTerminal terminal;
  std::filesystem::create_directory(fake.root() / "elsewhere");
  auto speaker = MakeSpeaker(ReadSoundSetting("file:tones.log"), terminal);
  auto printer = MakePrinter(ReadPrinterSetting("file:printout"));
  std::filesystem::current_path(fake.root() / "elsewhere");
  speaker->tone(1000, 0);
  const std::uint8_t byte = 'x';
  EXPECT_EQ(printer->write({&byte, 1}), 0);
  printer->endJob();
  EXPECT_EQ(ReadWholeFile(fake.root() / "tones.log"), "1000 0\n");
  EXPECT_EQ(ReadWholeFile(fake.root() / "printout"), "x");
  EXPECT_FALSE(std::filesystem::exists(fake.root() / "elsewhere" / "tones.log"));
}

TEST(Speaker, BellAndFallbacksUseTheTerminalBell) {
  RecordingTerminal terminal;
  for (const char* mode : {"bell", "console"}) {
    terminal.written.clear();
    auto speaker = MakeSpeaker(ReadSoundSetting(mode), terminal);
    speaker->bell();
    EXPECT_NE(terminal.written.find('\a'), std::string::npos) << mode;
  }
  auto off = MakeSpeaker(ReadSoundSetting("off"), terminal);
  terminal.written.clear();
  off->bell();
  off->tone(500, 0.1);
  EXPECT_EQ(terminal.written, "");
}

// The terminal bell and no sound have no tone to time: an alert's tones cost no time there,
// however long they are. (A tone that waited would hold the test for ten minutes; its thread
// is left behind when it does.)
TEST(Speaker, TheBellAndNoSoundSpendNoTimeOnTones) {
  for (const char* mode : {"off", "bell"}) {
    auto terminal = std::make_shared<RecordingTerminal>();
    std::shared_ptr<Speaker> speaker = MakeSpeaker(ReadSoundSetting(mode), *terminal);
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([speaker, terminal, done] {
      speaker->tone(1000, 18.2 * 600);
      speaker->tone(1300, 18.2 * 600);
      done->set_value();
    }).detach();
    ASSERT_EQ(finished.wait_for(std::chrono::seconds(20)), std::future_status::ready) << mode;
    EXPECT_EQ(terminal->written, std::string(mode) == "off" ? "" : "\a\a") << mode;
  }
}

TEST(Speaker, ConsoleOutsideAVirtualConsoleSendsTheBellEscape) {
  RecordingTerminal terminal;
  auto speaker = MakeSpeaker(ReadSoundSetting("console"), terminal);
  speaker->tone(1000, 1.82);
  // The bell's own pitch and length come back at once, so later bells sound as before.
  EXPECT_EQ(terminal.written, "\x1b[10;1000]\x1b[11;100]\a\x1b[10]\x1b[11]");
}

TEST(Speaker, UnknownSettingIsRefused) {
  RecordingTerminal terminal;
  for (const char* setting : {"loud", "file:"}) {
    EXPECT_THROW(ReadSoundSetting(setting), std::invalid_argument) << setting;
  }
}

TEST(Printer, FileAppendsAndIsReady) {
  FakePlatform fake;
  const auto path = fake.root() / "printout";
  fake.writeFile("printout", "old\n");
  auto printer = MakePrinter(ReadPrinterSetting("file:" + path.string()));
  EXPECT_EQ(printer->status(), 0x90);
  const std::string text = "line\r\n\x0c";
  EXPECT_EQ(printer->write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0);
  printer->endJob();
  EXPECT_EQ(ReadWholeFile(path), "old\n" + text);
}

TEST(Printer, MissingDeviceIsNotReady) {
  auto printer = MakePrinter(ReadPrinterSetting("/nonexistent/lp9"));
  EXPECT_NE(printer->status(), 0x90);
  const std::uint8_t byte = 'x';
  EXPECT_EQ(printer->write({&byte, 1}), 21);
}

// A file printer is ready only when its file opens for appending; one that does not is not
// ready, and its first byte is refused as a printer's that is off. A FIFO with no reader is
// one of these, found at once (ENXIO) instead of waiting for a reader.
TEST(Printer, AFileThatCannotBeOpenedForAppendingIsNotReady) {
  FakePlatform fake;
  std::filesystem::create_directory(fake.root() / "dir");
  ASSERT_EQ(::mkfifo((fake.root() / "fifo").c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"missing directory", (fake.root() / "gone" / "printout").string()},
      {"a directory", (fake.root() / "dir").string()},
      {"FIFO without a reader", (fake.root() / "fifo").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::alarm(10);  // a FIFO that waits for its reader ends the test instead of hanging it
    auto printer = MakePrinter(ReadPrinterSetting("file:" + c.path));
    EXPECT_EQ(printer->status(), 0x08);
    const std::uint8_t byte = 'x';
    printer->beginJob("Bellwort Security Levels");
    EXPECT_EQ(printer->write({&byte, 1}), 21);
    printer->abandonJob();
    ::alarm(0);
  }
}

// A file that opens but refuses the first bytes (a full disk; /dev/full stands in) is ready
// by its status and fails the printout at its first line, as paper out.
TEST(Printer, AFileRefusingItsFirstBytesFailsAsPaperOut) {
  auto printer = MakePrinter(ReadPrinterSetting("file:/dev/full"));
  EXPECT_EQ(printer->status(), 0x90);
  const std::uint8_t byte = 'x';
  EXPECT_EQ(printer->write({&byte, 1}), 28);
  printer->abandonJob();
}

TEST(Printer, AFifoWithAReaderGetsThePrintout) {
  FakePlatform fake;
  const auto fifo = fake.root() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto printer = MakePrinter(ReadPrinterSetting("file:" + fifo.string()));
  EXPECT_EQ(printer->status(), 0x90);
  const std::string text = "line\r\n";
  EXPECT_EQ(printer->write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0);
  EXPECT_EQ(printer->endJob(), 0);
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), static_cast<ssize_t>(text.size()));
  EXPECT_EQ(std::string(got), text);
  ::close(reader);
}

// A device path names a character device; a regular file or a directory there is refused at
// start, with the file: setting that would append to it, and the file is left as it was. A
// device that is not there yet (a USB printer not plugged in) is taken and not ready.
TEST(Printer, ADevicePathThatIsNoDeviceIsRefusedPointingToFile) {
  FakePlatform fake;
  const auto file = fake.writeFile("printout", "old printout\n");
  std::filesystem::create_directory(fake.root() / "dir");
  for (const std::filesystem::path& path : {file, fake.root() / "dir"}) {
    SCOPED_TRACE(path.string());
    try {
      MakePrinter(ReadPrinterSetting(path.string()));
      ADD_FAILURE() << "taken as a device";
    } catch (const std::invalid_argument& refused) {
      EXPECT_NE(std::string(refused.what()).find("BELLWORT_PRINTER=file:" + path.string()),
                std::string::npos)
          << refused.what();
    }
  }
  EXPECT_EQ(ReadWholeFile(file), "old printout\n");
  EXPECT_NE(MakePrinter(ReadPrinterSetting((fake.root() / "lp9").string()))->status(), 0x90);
  EXPECT_EQ(MakePrinter(ReadPrinterSetting("/dev/full"))->status(), 0x90);
}

// A device that refuses bytes for want of space is out of paper, as the lp driver reports
// it (/dev/full stands in for such a printer), whether named or found by auto.
TEST(Printer, ADeviceOutOfPaperGives28) {
  const std::uint8_t byte = 'x';
  EXPECT_EQ(MakePrinter(ReadPrinterSetting("/dev/full"))->write({&byte, 1}), 28);
  EXPECT_EQ(MakeAutoPrinter({"/nonexistent/lp9", "/dev/full"})->write({&byte, 1}), 28);
}

// A device node that is there but cannot be opened (no driver behind it, or no permission)
// is passed over, so auto goes on to the next printer.
TEST(Printer, AutoPassesOverADeviceThatCannotBeOpened) {
  FakePlatform fake;
  const auto dead = fake.root() / "lp0";
  // Root may open whatever is there, so it gets a node without a driver; a user who may not
  // make device nodes gets one without permission.
  if (::mknod(dead.c_str(), S_IFCHR | 0600, ::makedev(240, 254)) != 0) {
    fake.writeFile("lp0", "");
    ::chmod(dead.c_str(), 0);
    if (::access(dead.c_str(), W_OK) == 0) GTEST_SKIP() << "cannot make an unopenable node here";
  }
  const std::uint8_t byte = 'x';
  auto printer = MakeAutoPrinter({dead.string(), "/dev/full"});
  EXPECT_EQ(printer->status(), 0x90);
  EXPECT_EQ(printer->write({&byte, 1}), 28);
}

// The lp drivers' status as the BIOS gives it. A parallel port reports all five lines; a USB
// printer only paper out, selected and no error, its busy and acknowledge lines being absent.
TEST(Printer, DriverStatusBecomesTheBiosStatusByte) {
  struct Case {
    const char* printer;
    int raw;
    bool usb;
    std::uint8_t bios;
  } cases[] = {
      {"parallel, ready", 0xDF, false, 0x90},     {"parallel, busy", 0x5F, false, 0x10},
      {"parallel, paper out", 0xFF, false, 0xB0}, {"parallel, off line", 0xC7, false, 0x88},
      {"parallel, error", 0xD7, false, 0x98},     {"usb, ready", 0x18, true, 0x90},
      {"usb, paper out", 0x38, true, 0xB0},       {"usb, off line", 0x08, true, 0x80},
      {"usb, error", 0x10, true, 0x98},
  };
  for (const Case& c : cases) EXPECT_EQ(BiosPrinterStatus(c.raw, c.usb), c.bios) << c.printer;
}

TEST(Printer, UnknownSettingIsRefused) {
  for (const char* setting : {"lpt1", "file:"}) {
    EXPECT_THROW(ReadPrinterSetting(setting), std::invalid_argument) << setting;
  }
}

}  // namespace
}  // namespace bellwort
