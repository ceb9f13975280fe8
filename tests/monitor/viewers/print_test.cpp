/*
 * Checks printing from the node viewers, first PRINTFIL alone and then the whole way from the F2
 * key to the printer, and at the end the help screens. F2 looks at the printer's status, copies
 * the log or chat file to a temporary file, sends that copy with PRINTFIL, deletes it and reports
 * the result on a print screen; the next key starts the viewer again. Fakes record the commands,
 * blocks, job names and bytes, and can be set to fail at a chosen point. As the keys are queued
 * ahead, the checks given to board.at run while the viewer is waiting for a key.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

#include "monitor/viewers/printfil.h"
#include "monitor/viewers/viewers.h"
#include "testkit/file_size_limit.h"
#include "toolkit/failure.h"
#include "viewer_fixture.h"

namespace bellwort {
namespace {

using testing::ChatOf;
using testing::LogOf;
using testing::LogRowsShow;
using testing::TextAt;
using testing::ViewerBoard;

// The temporary copy stands directly under the fake platform's root, and its fixed name means that
// a file left from before can be in the way.
constexpr std::string_view kCopy = "$$$$.$$$";

// A last block that is full is not followed by an empty write: 1024 bytes make four blocks, 600
// make 256 + 256 + 88. An empty file writes nothing but still counts as one finished job.
TEST(PRINTFIL, SendsTheFileIn256ByteBlocks) {
  struct Case {
    std::size_t bytes;
    std::vector<std::size_t> blocks;
  } cases[] = {
      {0, {}}, {255, {255}}, {256, {256}}, {600, {256, 256, 88}}, {1024, {256, 256, 256, 256}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    testing::FakePlatform fake;
    std::string bytes(c.bytes, '\0');
    // Since 7 is odd, 256 bytes in a row take all 256 values, among them line feed (i = 1 gives
    // 10) and zero, so text translation or stopping at a special byte would change the output.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    fake.writeFile("FILE.TXT", bytes);
    EXPECT_EQ(PRINTFIL(fake.platform(), "FILE.TXT"), 0);
    EXPECT_EQ(fake.printer.output, bytes);
    EXPECT_EQ(fake.printer.writeSizes, c.blocks);
    EXPECT_EQ(fake.printer.jobs, 1);
  }
}

// The status is 0 for success and otherwise the error of the step that failed; what was accepted
// before the failure stays in the printer's output.
TEST(PRINTFIL, ReportsTheFailingStep) {
  struct Case {
    const char* name;
    bool fileExists;
    // Counts the bytes the printer can take before a write fails, with nullopt for no such
    // failure. A block that does not fit is refused whole: with 300, the first 256 bytes pass and
    // the second block, which would reach 512, leaves nothing.
    std::optional<std::size_t> failAfter;
    int failError;
    int endError;
    int status;
    std::size_t printed;
    int ended;  // printouts ended; the others are given up
  } cases[] = {
      {"file missing", false, std::nullopt, 28, 0, 2, 0, 0},
      {"out of paper in the second block", true, 300, 28, 0, 28, 256, 0},
      {"write fault at once", true, 0, 29, 0, 29, 0, 0},
      {"job refused at its end", true, std::nullopt, 28, 29, 29, 600, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakePlatform fake;
    if (c.fileExists) fake.writeFile("FILE.TXT", std::string(600, 'x'));
    fake.printer.failAfter = c.failAfter;
    fake.printer.failError = c.failError;
    fake.printer.endError = c.endError;
    EXPECT_EQ(PRINTFIL(fake.platform(), "FILE.TXT"), c.status);
    EXPECT_EQ(fake.printer.output.size(), c.printed);
    EXPECT_EQ(fake.printer.jobs, c.ended);
    // One printout is either ended or given up in each case. That holds for the missing file too,
    // so a printout that was begun must be abandoned when the file cannot be opened.
    EXPECT_EQ(fake.printer.abandoned, 1 - c.ended);
  }
}

enum class Kind { kLog, kChat };

// F2 at the first key line of node 1, then a look at the print screen when it waits.
void RunPrint(ViewerBoard& board, Kind kind, std::function<void(ViewerBoard&)> checkScreen) {
  // The three keys belong to three waits in a row: F2 at the record page, any key at the print
  // screen, Escape at the restarted viewer. Changing their order would run the checks against the
  // wrong screen.
  board.at([] {}, keys::F(2));
  board.at([&] { checkScreen(board); }, Key::Char(' '));
  // The viewer starts again from the newest record.
  board.at([&] { EXPECT_TRUE(TextAt(board.fake.video(), 23, 5, testing::kKeyLine, 78)); },
           keys::Escape);
  if (kind == Kind::kChat) {
    ViewChatFile(board.fake.platform(), board.values);
  } else {
    ViewCallerLog(board.fake.platform(), board.values);
  }
  EXPECT_TRUE(board.fake.keys.empty());
  // The copy must be gone after each outcome the callers set up, whether the file was printed,
  // failed part way or was not sent.
  EXPECT_FALSE(board.fake.fileExists(std::string(kCopy)));
}

TEST(PrintNodeFile, CallerLogReachesThePrinterByteForByte) {
  for (bool oldCopy : {false, true}) {
    SCOPED_TRACE(oldCopy ? "an old copy in the way" : "no old copy");
    ViewerBoard board;
    const std::string log = LogOf(1, 45);
    board.writeLog(1, log);
    // The old copy has other contents, so output equal to the log shows that it was replaced and
    // not printed or added to.
    if (oldCopy) board.fake.writeFile(std::string(kCopy), "an older file that is not the log");
    RunPrint(board, Kind::kLog, [&](ViewerBoard& b) {
      const VideoMemory& video = b.fake.video();
      EXPECT_TRUE(TextAt(video, 1, 25, "[ Callers Log Print Routine ]", 78));
      EXPECT_EQ(video.at(5, 1), (Cell{0xC8, 14}));
      EXPECT_TRUE(TextAt(video, 3, 2, "Node #1 Callers Log Has Been Printed", 11));
      EXPECT_TRUE(TextAt(video, 5, 25, "[ Press Any Key To Continue ]", 78));
    });
    EXPECT_EQ(board.fake.printer.output, log);
    // 45 records of 64 bytes are 2880 bytes, which is 11 blocks of 256 and a last one of 64.
    std::vector<std::size_t> blocks(11, 256);
    blocks.push_back(64);
    EXPECT_EQ(board.fake.printer.writeSizes, blocks);
    EXPECT_EQ(board.fake.printer.jobs, 1);
    EXPECT_EQ(board.fake.printer.jobNames, std::vector<std::string>{"Bellwort Node 1 Callers Log"});
    // The output of COPY goes to nul, so its own message does not land on the viewer's screen.
    EXPECT_EQ(board.fake.commands.lines,
              (std::vector<std::string>{"COPY C:\\PCB\\CALLER1 $$$$.$$$ > nul"}));
    EXPECT_EQ(board.values.selectedNode, "1");
  }
}

TEST(PrintNodeFile, ChatFile) {
  ViewerBoard board;
  const std::string chat = ChatOf(1, 21);
  board.writeChat(1, chat);
  RunPrint(board, Kind::kChat, [&](ViewerBoard& b) {
    const VideoMemory& video = b.fake.video();
    EXPECT_TRUE(TextAt(video, 1, 24, "[ Node Chat File Print Routine ]", 78));
    EXPECT_TRUE(TextAt(video, 3, 2, "Node #1 Chat File Has Been Printed", 11));
  });
  EXPECT_EQ(board.fake.printer.output, chat);
  EXPECT_EQ(board.fake.printer.jobNames, std::vector<std::string>{"Bellwort Node 1 Chat"});
  EXPECT_EQ(board.fake.commands.lines,
            (std::vector<std::string>{"COPY C:\\PCB\\GEN\\1.cht $$$$.$$$ > nul"}));
}

// The status is looked at before anything else is done, so with each of these bytes the user gets
// the message and no copy or job is started.
TEST(PrintNodeFile, PrinterNotReadyMakesNoCopy) {
  for (const std::uint8_t status : std::to_array<std::uint8_t>({0x00, 0x10, 0x30, 0xB0, 0xD0})) {
    SCOPED_TRACE(static_cast<int>(status));
    ViewerBoard board;
    board.writeLog(1, LogOf(1, 20));
    board.fake.printer.statusByte = status;
    RunPrint(board, Kind::kLog, [&](ViewerBoard& b) {
      const VideoMemory& video = b.fake.video();
      EXPECT_TRUE(TextAt(video, 3, 2, "Printer Is Either Offline Or Not On.", 11));
      EXPECT_TRUE(TextAt(video, 5, 25, "[ Press Any Key To Continue ]", 78));
      EXPECT_FALSE(b.fake.fileExists(std::string(kCopy)));
    });
    // A copy that was made and deleted again would also leave no file; the empty command list
    // shows that COPY was not run at all.
    EXPECT_TRUE(board.fake.commands.lines.empty());
    EXPECT_EQ(board.fake.printer.output, "");
    EXPECT_EQ(board.fake.printer.jobs, 0);
  }
}

// Paper running out part way, and a spooler refusing the whole job when it ends.
TEST(PrintNodeFile, SendingFailsWithTheErrorNumber) {
  const struct {
    const char* what;
    std::optional<std::size_t> failAfter;
    int endError;
    const char* message;
    // The log is 20 × 64 = 1280 bytes, or five blocks. With room for 700 bytes two blocks pass
    // (512) and the third, ending at 768, fails; a refusal at the end comes after all 1280 were
    // taken.
    std::size_t printed;
  } cases[] = {
      {"out of paper", 700, 0, "Printer Is Either Out Of Paper Or Is Offline.  Error #28", 512},
      {"refused at its end",
       {},
       29,
       "Printer Is Either Out Of Paper Or Is Offline.  Error #29",
       1280},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerBoard board;
    board.writeLog(1, LogOf(1, 20));
    board.fake.printer.failAfter = c.failAfter;
    board.fake.printer.endError = c.endError;
    RunPrint(board, Kind::kLog,
             [&](ViewerBoard& b) { EXPECT_TRUE(TextAt(b.fake.video(), 3, 2, c.message, 11)); });
    EXPECT_EQ(board.fake.printer.output, LogOf(1, 20).substr(0, c.printed));
  }
}

TEST(PrintNodeFile, PathWithABlankIsCopiedWithoutTheCommandLine) {
  ViewerBoard board;
  board.values.config.line(6) = "C:\\MY BOARD\\CALLER";
  board.fake.writeFile("MY BOARD/CALLER1", LogOf(1, 20));
  RunPrint(board, Kind::kLog, [&](ViewerBoard& b) {
    EXPECT_TRUE(TextAt(b.fake.video(), 3, 2, "Node #1 Callers Log Has Been Printed", 11));
  });
  EXPECT_EQ(board.fake.printer.output, LogOf(1, 20));
  EXPECT_TRUE(board.fake.commands.lines.empty());
}

// A printer that notes, when the first bytes reach it, whether the printing message is on the
// display (written and presented) while a slow printer takes the file.
class WatchingPrinter : public testing::FakePrinter {
 public:
  // Output is empty only until the base class has stored the first bytes, so the screen is noted
  // once, before any of the file is taken. The note must therefore come ahead of the call to
  // FakePrinter::write.
  int write(std::span<const std::uint8_t> bytes) override {
    if (output.empty() && video != nullptr) {
      // 28 is the exact length of "Printing Node #1 Callers Log", the text the test compares with.
      messageWhilePrinting = video->text(3, 2, 28);
      // A cell still marked as written has not been presented yet, so the mark must be clear for
      // the user to see the message.
      messagePresented = !video->written(VideoMemory::offsetOf(3, 2));
    }
    return FakePrinter::write(bytes);
  }
  // Not owned, and null until the test sets it: the Platform needs the printer when it is built,
  // so its video memory can be handed over only afterwards.
  const VideoMemory* video = nullptr;
  std::string messageWhilePrinting;
  bool messagePresented = false;
};

// Both ways a log reaches the temporary copy: through COPY, and directly for a path that
// COPY would split at its blank.
struct CopyPath {
  // The prefix goes into the configuration without the node number; the file is the same path with
  // node 1 added, as the fake platform stores it.
  const char* prefix;
  const char* file;
};
constexpr CopyPath kCopyPaths[] = {
    {"C:\\PCB\\CALLER", "PCB/CALLER1"},
    {"C:\\MY BOARD\\CALLER", "MY BOARD/CALLER1"},
};

TEST(PrintNodeFile, PrintingMessageIsShownWhileTheFileIsSent) {
  for (const CopyPath& c : kCopyPaths) {
    SCOPED_TRACE(c.prefix);
    ViewerBoard board;
    board.values.config.line(6) = c.prefix;
    board.fake.writeFile(c.file, LogOf(1, 20));
    WatchingPrinter printer;
    testing::FakePlatform& f = board.fake;
    // This Platform uses the board's fakes except for the printer, so it has a screen of its own.
    // Checks on board.fake.video() would not see it, which is why the keys are queued without any.
    Platform platform(
        Services{f.display, f.keys, f.clock, f.speaker, printer, f.commands, f.paths});
    printer.video = &platform.video();
    board.press(keys::F(2));
    board.press(Key::Char(' '));
    board.press(keys::Escape);
    ViewCallerLog(platform, board.values);
    EXPECT_TRUE(board.fake.keys.empty());
    EXPECT_EQ(printer.output, LogOf(1, 20));
    EXPECT_EQ(printer.messageWhilePrinting, "Printing Node #1 Callers Log");
    EXPECT_TRUE(printer.messagePresented);
  }
}

// A copy that cannot be made leaves nothing to delete afterwards: a run-time failure, with
// the printing message still on the screen and nothing printed.
TEST(PrintNodeFile, CopyThatCannotBeMadeIsARunTimeFailure) {
  ViewerBoard board;
  board.writeLog(1, LogOf(1, 20));
  // A directory under the copy's name keeps the file from being created there.
  std::filesystem::create_directory(board.fake.root() / std::string(kCopy));
  board.at([] {}, keys::F(2));
  EXPECT_THROW(ViewCallerLog(board.fake.platform(), board.values), RuntimeFailure);
  EXPECT_TRUE(TextAt(board.fake.video(), 3, 2, "Printing Node #1 Callers Log", 11));
  // The message fills columns 2 to 29, so blanks from column 30 show that no longer result text
  // was written over it.
  EXPECT_TRUE(testing::RowsBlank(board.fake.video(), 3, 3, 30));
  EXPECT_EQ(board.fake.printer.output, "");
}

// A copy cut short (the disk filled up) must not be printed as if it were the whole log.
TEST(PrintNodeFile, CopyCutShortIsNotPrinted) {
  for (const CopyPath& c : kCopyPaths) {
    SCOPED_TRACE(c.prefix);
    ViewerBoard board;
    board.values.config.line(6) = c.prefix;
    board.fake.writeFile(c.file, LogOf(1, 1000));
    std::optional<testing::FileSizeLimit> limit;
    // The limit is set only when the viewer waits for F2, after the log of 64,000 bytes has been
    // written in full; from then on a copy cannot grow past 10,000 bytes.
    board.at([&] { limit.emplace(10000); }, keys::F(2));
    EXPECT_THROW(ViewCallerLog(board.fake.platform(), board.values), RuntimeFailure);
    // The limit is lifted once the viewer has failed, so that it does not reach into the next
    // round, which writes a full log again.
    limit.reset();
    EXPECT_EQ(board.fake.printer.output.size(), 0u);
    // The part that was written is removed as well, though the failure leaves the viewer by an
    // exception.
    EXPECT_FALSE(board.fake.fileExists(std::string(kCopy)));
  }
}

// Printing makes the node on display the selected one, and the restart depends on this: it must
// open node 2 with its 25 records, not go back to node 1, where the viewer began.
TEST(PrintNodeFile, AfterPlusPrintsTheNodeShownAndSelectsIt) {
  ViewerBoard board(3);
  board.writeLog(1, LogOf(1, 20));
  board.writeLog(2, LogOf(2, 25));
  board.at([] {}, Key::Char('+'));
  board.at([] {}, keys::F(2));
  board.at(
      [&] {
        EXPECT_TRUE(TextAt(board.fake.video(), 3, 2, "Node #2 Callers Log Has Been Printed", 11));
      },
      Key::Char(' '));
  board.at(
      [&] {
        EXPECT_TRUE(TextAt(board.fake.video(), 1, 65, "[ Node #2 ]", 14));
        EXPECT_TRUE(LogRowsShow(board.fake.video(), 2, 2, 25, 20));
      },
      keys::Escape);
  ViewCallerLog(board.fake.platform(), board.values);
  EXPECT_EQ(board.fake.printer.output, LogOf(2, 25));
  EXPECT_EQ(board.values.selectedNode, "2");
}

TEST(ViewerHelp, BothKinds) {
  struct Case {
    bool chat;
    const char* title;
    int titleColumn;
    const char* lineF2;
    const char* lineF10;
  } cases[] = {
      {false, "[ Callers Log Viewer Help Screen ]", 23, "F2  - Prints Nodes Callers Log",
       "F10 - Searchs Callers Log"},
      {true, "[ Node Chat File Viewer Help Screen ]", 21, "F2  - Prints Nodes Chat File",
       "F10 - Searchs Nodes Chat File"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ViewerBoard board(3);
    // Twenty records fill rows 2 to 21 exactly, and a full page waits at the key line, not at the
    // end prompt.
    board.writeLog(2, LogOf(2, 20));
    board.writeChat(2, ChatOf(2, 20));
    board.values.selectedNode = "2";
    board.at([] {}, keys::F(1));
    board.at(
        [&] {
          const VideoMemory& video = board.fake.video();
          EXPECT_TRUE(TextAt(video, 1, c.titleColumn, c.title, 78));
          EXPECT_EQ(video.at(7, 80), (Cell{0xBC, 14}));
          EXPECT_TRUE(TextAt(video, 7, 25, "[ Press Any Key To Continue ]", 78));
          EXPECT_TRUE(TextAt(video, 3, 5, "F1  - Displays Help Screen", 11));
          EXPECT_TRUE(TextAt(video, 3, 45, c.lineF10, 11));
          EXPECT_TRUE(TextAt(video, 5, 5, c.lineF2, 11));
          EXPECT_TRUE(TextAt(video, 5, 45, "ESC - Exits Back To Node Screen", 11));
          EXPECT_TRUE(testing::RowsBlank(video, 4, 4, 2));
          EXPECT_TRUE(testing::RowsBlank(video, 6, 6, 2));
        },
        keys::F(2));  // any key, F2 included, only ends the help screen
    board.at([&] { EXPECT_TRUE(TextAt(board.fake.video(), 23, 5, testing::kKeyLine, 78)); },
             keys::Escape);
    if (c.chat) {
      ViewChatFile(board.fake.platform(), board.values);
    } else {
      ViewCallerLog(board.fake.platform(), board.values);
    }
    EXPECT_TRUE(board.fake.keys.empty());
    // Had the F2 that closed the help screen also been taken as a command, the printer would hold
    // the node's file.
    EXPECT_EQ(board.fake.printer.output, "");
    EXPECT_EQ(board.values.selectedNode, "2");
  }
}

}  // namespace
}  // namespace bellwort
