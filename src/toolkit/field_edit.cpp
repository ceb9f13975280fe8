#include "toolkit/field_edit.h"

#include <algorithm>
#include <cmath>

#include "platform/files/dos_paths.h"
#include "toolkit/basic_rules.h"
#include "toolkit/console.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

// Each detail line goes on screen after one blank; 78 characters keep it off column 80, so a
// longer detail is broken between words onto more lines instead of running into the next row
// in the middle of a word.
constexpr std::size_t kDetailWidth = 78;

}  // namespace

std::vector<std::string> WrapWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    // A word longer than the line (a long path) is cut where the line ends.
    while (line.size() + word.size() > width) {
      const std::size_t room = width - line.size();
      lines.push_back(line + std::string(word.substr(0, room)));
      line.clear();
      word.remove_prefix(room);
    }
    line += word;
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

void DrawEditorFrame(Platform& platform, int bottomRow) {
  ClearScreen(platform);
  DrawFullWidthFrame(platform.video(), bottomRow, 1, 0);
}

void PrintHeading(Platform& platform, std::string_view text, int row, int attribute) {
  // A title from a file may be longer than the row; it then wraps on from column 1 instead
  // of starting before the row.
  const int column = std::max(1, CentredColumn(text.size()));
  PrintAt(platform.video(), text, 0, row, column, attribute);
}

void ShowEditorHelp(Platform& platform, std::string_view heading,
                    std::span<const char* const> lines, int column) {
  const auto rowOf = [](std::size_t i) { return 3 + 2 * static_cast<int>(i); };
  const int bottomRow = rowOf(lines.size());
  DrawEditorFrame(platform, bottomRow);
  PrintHeading(platform, heading, 1, attr::kTitle);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    PrintAt(platform.video(), lines[i], 0, rowOf(i), column, attr::kBright);
  }
  PrintHeading(platform, "[ Press Any Key To Continue ]", bottomRow, attr::kTitle);
  platform.waitKey();
}

void FieldEdit(Platform& platform, const FieldPlace& place, std::string& value,
               const std::string& loaded) {
  PrintAt(platform.video(), std::string(static_cast<std::size_t>(place.width), ' '), 0, place.row,
          place.column, 0);
  const std::string typed =
      ReadEntryAt(platform, place.row, place.column, kTypingColour, place.rowEnd);
  value = typed.empty() ? loaded : typed;
}

std::string ReadEntryAt(Platform& platform, int row, int column, int colour, int rowEnd) {
  SetTextColor(platform, colour);
  Locate(platform, row, column);
  return EnterValue(platform, rowEnd);
}

bool IsYes(std::string_view answer) {
  return !answer.empty() && (answer.front() == 'Y' || answer.front() == 'y');
}

void PauseOrKey(Platform& platform, double seconds) {
  const double start = platform.secondsSinceMidnight();
  for (;;) {
    double elapsed = platform.secondsSinceMidnight() - start;
    if (elapsed < 0) elapsed += 86400.0;  // the pause ran over midnight
    const double left = seconds - elapsed;
    if (left <= 0) return;
    // At least a millisecond, so that a remainder below it cannot turn into a busy loop.
    if (platform.waitKey(std::max(1, static_cast<int>(std::lround(left * 1000.0))))) return;
  }
}

std::string DescribeFailure(const RuntimeFailure& failure) {
  const char* meaning = "";
  switch (failure.dosError()) {
    case dos_error::kFileNotFound: meaning = "file not found"; break;
    case dos_error::kPathNotFound: meaning = "path not found"; break;
    case dos_error::kTooManyOpenFiles: meaning = "too many open files"; break;
    case dos_error::kAccessDenied: meaning = "access denied"; break;
    case dos_error::kInvalidDrive: meaning = "invalid drive"; break;
    case dos_error::kWriteFault: meaning = "write fault"; break;
    case dos_error::kReadFault: meaning = "read fault"; break;
    default: meaning = "failure"; break;
  }
  return std::string(failure.what()) + ": " + meaning + " (DOS error " +
         NumberText(failure.dosError()) + ")";
}

void ShowEditorFailure(Platform& platform, std::string_view heading, std::string_view summary,
                       const std::vector<std::string>& details) {
  SetTextColor(platform, 7);
  DrawEditorFrame(platform, 5);
  platform.bell();
  PrintHeading(platform, heading, 1, attr::kTitle);
  PrintHeading(platform, summary, 3, attr::kBright);
  SetTextColor(platform, attr::kBright);
  Locate(platform, 7, 1);
  std::vector<std::string> lines = details;
  // A name on a drive that is not mapped fails with a DOS error code alone; the line that
  // says how to map the drive belongs with it.
  for (const std::string& advice : platform.paths().mappingAdvice()) lines.push_back(advice);
  for (const std::string& line : lines) {
    for (const std::string& part : WrapWords(line, kDetailWidth)) PrintLine(platform, " " + part);
  }
  // Started from the node monitor, the editor's screen is cleared the moment it ends, so the
  // sysop could never read why nothing happened; the message stays until a key is pressed.
  PrintHeading(platform, "[ Press Any Key To Continue ]", 5, attr::kTitle);
  platform.display().showingLastScreen();  // every editor ends after its failure screen
  platform.waitKey();
}

namespace {

constexpr const char* kClosingHeading = "[ Closing Routine ]";

void DrawWritingScreen(Platform& platform, std::string_view writing) {
  DrawEditorFrame(platform, 5);
  PrintHeading(platform, kClosingHeading, 1, attr::kTitle);
  PrintHeading(platform, writing, 3, attr::kBright);
}

void LeaveCursorBelowTheClosingScreen(Platform& platform) {
  Locate(platform, 7, 1);
  SetTextColor(platform, attr::kBright);
  platform.present();
}

}  // namespace

void EndOnWritingScreen(Platform& platform, std::string_view writing) {
  DrawWritingScreen(platform, writing);
  LeaveCursorBelowTheClosingScreen(platform);
}

int RunClosingRoutine(Platform& platform, const ClosingRoutine& closing,
                      const std::function<WriteResult()>& save) {
  DrawEditorFrame(platform, 5);
  PrintHeading(platform, kClosingHeading, 1, attr::kTitle);
  PrintHeading(platform, closing.question, 3, attr::kBright);
  if (IsYes(ReadEntryAt(platform, 3, closing.answerColumn, kAnswerColour))) {
    DrawWritingScreen(platform, closing.writing);
    const WriteResult result = save();
    if (!result.ok) {
      ShowEditorFailure(platform, closing.failureHeading, closing.notSaved,
                        {result.message, result.afterwards});
      return 1;
    }
  }
  LeaveCursorBelowTheClosingScreen(platform);
  return 0;
}

}  // namespace bellwort
