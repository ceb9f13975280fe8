#include "monitor/viewers/file_viewer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "monitor/viewers/record_reader.h"
#include "monitor/viewers/viewer_commands.h"
#include "toolkit/basic_rules.h"
#include "toolkit/console.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

constexpr std::string_view kKeyLine =
    "[ F1 (HELP), + , -, ESC, F2(PRINT), F10(SEARCH), Any Key To Continue ]";
constexpr int kFrameBottom = 23;
constexpr int kFirstLineRow = 2;
constexpr int kLastLineRow = 21;
constexpr int kLabelColumn = 65;
constexpr int kLabelWidth = 15;  // "[ Node #32767 ]"
constexpr int kBoundsToneHertz = 1500;
constexpr int kBoundsToneTicks = 2;
constexpr std::uint8_t kDoubleHorizontal = 205;

enum class Next { kLeave, kHelp, kPrint, kSearch };

class FileViewer {
 public:
  FileViewer(Platform& platform, ProgramValues& values, const ViewerKind& kind)
      : platform_(platform), video_(platform.video()), values_(values), kind_(kind) {}

  void run() {
    current_ = selectedNode();
    if (!openCurrent()) return;
    file_.reset();
    for (;;) {
      drawFrame();
      writeNodeLabel();
      if (!openCurrent()) return;
      startPages();
      const Next next = showPages();
      file_.reset();
      if (next == Next::kLeave) return;
      // The node monitor comes back on the node last printed, searched or explained.
      values_.selectedNode = NumberText(current_);
      runCommand(next);
    }
  }

 private:
  int selectedNode() const {
    const double number = LeadingNumber(values_.selectedNode);
    return static_cast<int>(std::clamp(number, 1.0, 32767.0));
  }

  // Opens the current node's file (a missing one is empty) and tells whether it holds records.
  bool openCurrent() {
    file_.reset();
    file_.emplace(platform_, NodeFileName(kind_, values_.config, current_), kind_.recordSize);
    return file_->count() > 0;
  }

  void startPages() {
    next_ = file_->count();
    row_ = 1;
  }

  void drawFrame() {
    ClearScreen(platform_);
    DrawFullWidthFrame(video_, kFrameBottom);
    PrintAt(video_, kind_.viewerTitle, 0, 1, kind_.viewerTitleColumn, attr::kTitle);
  }

  // A shorter label must not keep the end of a longer one, so the frame edge under it is
  // drawn again first.
  void writeNodeLabel() {
    PrintAt(video_, std::string(kLabelWidth, static_cast<char>(kDoubleHorizontal)), 0, 1,
            kLabelColumn, attr::kFrame);
    PrintAt(video_, NodeLabel(current_), 0, 1, kLabelColumn, attr::kFrame);
  }

  // A short page must not show lines of the page or the node before it.
  void clearLineRows() {
    const std::string blanks(static_cast<std::size_t>(kind_.lineClearWidth), ' ');
    for (int row = kFirstLineRow; row <= kLastLineRow; ++row) {
      PrintAt(video_, blanks, 0, row, kind_.lineColumn, attr::kBody);
    }
  }

  void writeEndPrompt() {
    PrintAt(video_, std::string(76, static_cast<char>(kDoubleHorizontal)), 0, kFrameBottom, 2,
            attr::kFrame);
    PrintAt(video_, kind_.endPrompt, 0, kFrameBottom, kind_.endPromptColumn, attr::kTitle);
  }

  Next showPages() {
    for (;;) {
      if (next_ < 1) return endOfFilePrompt();
      const std::optional<std::string_view> record = file_->record(next_);
      --next_;
      ++row_;
      // A record the file no longer holds (it was cut short meanwhile) leaves its row blank.
      if (record) {
        PrintAt(video_, ExaminedLine(kind_, *record), 0, row_, kind_.lineColumn, attr::kBody);
      }
      if (row_ != kLastLineRow) continue;
      PrintAt(video_, kKeyLine, 0, kFrameBottom, 5, attr::kTitle);
      file_->forget();  // the next page reads the file as it is then
      const Key key = platform_.waitKey();
      if (key == keys::F(1)) return Next::kHelp;
      if (key == keys::F(2)) return Next::kPrint;
      if (key == keys::F(10)) return Next::kSearch;
      if (key == keys::Escape) return Next::kLeave;
      if (key.is('+') || key.is('-')) {
        if (std::optional<Next> next = switchNode(key.is('+') ? 1 : -1)) return *next;
        continue;
      }
      clearLineRows();
      row_ = 1;
    }
  }

  Next endOfFilePrompt() {
    writeEndPrompt();
    file_.reset();
    return platform_.waitKey() == keys::F(2) ? Next::kPrint : Next::kLeave;
  }

  Next emptyFilePrompt() {
    writeEndPrompt();
    const Key key = platform_.waitKey();
    if (key == keys::F(2)) return Next::kPrint;
    if (key == keys::F(10)) return Next::kSearch;
    return Next::kLeave;
  }

  void stepNode(int direction) {
    current_ += direction;
    if (current_ > values_.nodeCount && direction > 0) {
      platform_.tone(kBoundsToneHertz, kBoundsToneTicks);
      --current_;
    } else if (current_ < 1) {
      platform_.tone(kBoundsToneHertz, kBoundsToneTicks);
      current_ = 1;
    }
  }

  // Nothing when the new node has records to page; otherwise what its prompt chose.
  std::optional<Next> switchNode(int direction) {
    if (kind_.redrawsFrameOnSwitch) drawFrame();
    file_.reset();
    stepNode(direction);
    if (!kind_.redrawsFrameOnSwitch) clearLineRows();
    writeNodeLabel();
    bool hasRecords = openCurrent();
    while (!hasRecords && direction < 0 && kind_.minusPassesOverEmptyNodes && current_ > 1) {
      drawFrame();
      file_.reset();
      --current_;
      writeNodeLabel();
      hasRecords = openCurrent();
    }
    if (!hasRecords) return emptyFilePrompt();
    startPages();
    return std::nullopt;
  }

  void runCommand(Next command) {
    switch (command) {
      case Next::kHelp: ShowViewerHelp(platform_, kind_); break;
      case Next::kPrint: PrintNodeFile(platform_, kind_, values_.config, current_); break;
      case Next::kSearch: SearchNodeFile(platform_, kind_, values_.config, current_); break;
      case Next::kLeave: break;
    }
  }

  Platform& platform_;
  VideoMemory& video_;
  ProgramValues& values_;
  const ViewerKind& kind_;
  std::optional<RecordReader> file_;
  int current_ = 1;
  std::int64_t next_ = 0;
  int row_ = 1;
};

}  // namespace

void ViewNodeFiles(Platform& platform, ProgramValues& values, const ViewerKind& kind) {
  FileViewer(platform, values, kind).run();
}

}  // namespace bellwort
