#include "monitor/viewers/viewer_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "monitor/viewers/newest_first_blocks.h"
#include "monitor/viewers/printfil.h"
#include "monitor/viewers/record_reader.h"
#include "monitor/viewers/ssrch.h"
#include "platform/files/file_replace.h"
#include "toolkit/basic_rules.h"
#include "toolkit/console.h"
#include "toolkit/dos_file.h"
#include "toolkit/failure.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

constexpr std::string_view kContinuePrompt = "[ Press Any Key To Continue ]";
constexpr std::string_view kScreenFullPrompt =
    "[ Screen Full. ESC To Quit Or Any Key To Continue ]";
constexpr std::string_view kSearchCompletePrompt = "[ Search Complete. Press Any Key To Continue ]";
constexpr int kContinueColumn = 25;
constexpr int kMessageRow = 3;
constexpr int kMessageColumn = 2;
constexpr int kResultBottomRow = 23;
constexpr int kLastResultRow = 21;

void DrawScreen(Platform& platform, int bottomRow, std::string_view title, int titleColumn) {
  ClearScreen(platform);
  DrawFullWidthFrame(platform.video(), bottomRow);
  PrintAt(platform.video(), title, 0, 1, titleColumn, attr::kTitle);
}

void ContinueAfterKey(Platform& platform, int row) {
  PrintAt(platform.video(), kContinuePrompt, 0, row, kContinueColumn, attr::kTitle);
  platform.waitKey();
}

std::string NativeName(Platform& platform, std::string_view dosName) {
  const ResolvedPath path = platform.paths().resolve(dosName);
  if (path.error != 0) throw RuntimeFailure(path.error, "cannot reach " + std::string(dosName));
  return path.native;
}

// The command processor's COPY takes its words split at blanks, so a path holding one would
// name another source and target; such a path is copied here instead, byte for byte as well.
void MakeTemporaryCopy(Platform& platform, const std::string& source) {
  const std::string copy = NativeName(platform, kTemporaryCopyName);
  // A copy that fails must not leave an older file of the name to be printed in its place.
  ::unlink(copy.c_str());
  const ResolvedPath from = platform.paths().resolve(source);
  struct stat info {};
  if (from.error == 0 && ::stat(from.native.c_str(), &info) != 0 &&
      DosPaths::errorFromErrno(errno, from.native) == dos_error::kFileNotFound) {
    // A node without its file reads as an empty file, and the board is never given one: the
    // copy is made empty here, so the printout is that of an empty file.
    const UniqueFd empty =
        OpenDataFile(platform.paths().calls(), copy, O_WRONLY | O_CREAT | O_EXCL, 0600);
    return;
  }
  if (source.find_first_of(" \t") == std::string::npos) {
    platform.runCommand("COPY " + source + " " + std::string(kTemporaryCopyName) + " > nul");
    return;
  }
  if (from.error != 0) return;
  // A copy cut short (a full disk) is not the log: as with COPY, nothing is left to print.
  CopyFile(platform.paths().calls(), from.native, copy);
}

void DeleteTemporaryCopy(Platform& platform) {
  const std::string copy = NativeName(platform, kTemporaryCopyName);
  if (::unlink(copy.c_str()) != 0) {
    throw RuntimeFailure(DosPaths::errorFromErrno(errno, copy), "cannot delete the print copy");
  }
}

void DrawResultScreen(Platform& platform, const ViewerKind& kind, int node, bool withLabel) {
  DrawScreen(platform, kResultBottomRow, kind.searchTitle, kind.searchResultTitleColumn);
  if (withLabel) PrintAt(platform.video(), NodeLabel(node), 0, 1, 65, attr::kFrame);
  platform.present();  // a search through a long file shows its screen meanwhile
}

// Indexes of the block's records that hold the search text, ascending.
std::vector<std::size_t> MatchesIn(const ViewerKind& kind, const FoldedSearch& search,
                                   const RecordReader::Block& block) {
  const std::size_t size = kind.recordSize;
  if (!ExaminedLineJoinsFields(kind) || search.needle().find(':') == std::string::npos) {
    return search.matchingRecords(block.bytes, block.present, size, ExaminedFields(kind));
  }
  // A match across the ": " that joins a chat line's name and text holds the colon; only then
  // are the lines formed one by one.
  std::vector<std::size_t> matches;
  for (std::size_t index = 0; index * size < block.present; ++index) {
    if (search.occursIn(ExaminedLine(kind, block.bytes.substr(index * size, size)))) {
      matches.push_back(index);
    }
  }
  return matches;
}

}  // namespace

void ShowViewerHelp(Platform& platform, const ViewerKind& kind) {
  VideoMemory& video = platform.video();
  DrawScreen(platform, 7, kind.helpTitle, kind.helpTitleColumn);
  PrintAt(video, kContinuePrompt, 0, 7, kContinueColumn, attr::kTitle);
  PrintAt(video, "F1  - Displays Help Screen", 0, 3, 5, attr::kBody);
  PrintAt(video, kind.helpLineF10, 0, 3, 45, attr::kBody);
  PrintAt(video, kind.helpLineF2, 0, 5, 5, attr::kBody);
  PrintAt(video, "ESC - Exits Back To Node Screen", 0, 5, 45, attr::kBody);
  platform.waitKey();
}

void PrintNodeFile(Platform& platform, const ViewerKind& kind, const Configuration& config,
                   int node) {
  VideoMemory& video = platform.video();
  DrawScreen(platform, 5, kind.printTitle, kind.printTitleColumn);
  if (PrinterReady(platform, 0) == 0) {
    PrintAt(video, "Printer Is Either Offline Or Not On.", 0, kMessageRow, kMessageColumn,
            attr::kBody);
    ContinueAfterKey(platform, 5);
    return;
  }
  const std::string number = NumberText(node);
  PrintAt(video, "Printing Node #" + number + std::string(kind.fileWords), 0, kMessageRow,
          kMessageColumn, attr::kBody);
  platform.present();  // the message stays up while a slow printer takes the file
  MakeTemporaryCopy(platform, NodeFileName(kind, config, node));
  platform.printer().beginJob("Bellwort Node " + number + std::string(kind.jobWords));
  const std::int16_t status = PRINTFIL(platform, kTemporaryCopyName);
  DeleteTemporaryCopy(platform);
  const std::string message =
      status == 0 ? "Node #" + number + std::string(kind.printedEnding)
                  : "Printer Is Either Out Of Paper Or Is Offline.  Error #" + NumberText(status);
  PrintAt(video, message, 0, kMessageRow, kMessageColumn, attr::kBody);
  ContinueAfterKey(platform, 5);
}

void SearchNodeFile(Platform& platform, const ViewerKind& kind, const Configuration& config,
                    int node) {
  VideoMemory& video = platform.video();
  DrawScreen(platform, 3, kind.searchTitle, kind.searchEntryTitleColumn);
  PrintAt(video, "Txt To Search For: ", 0, 2, 2, attr::kBody);
  const std::uint8_t textAttribute = video.textAttribute();
  Locate(platform, 2, 20);
  SetTextColor(platform, attr::kBright);
  // The text is the whole line as typed, commas and quotes included: a search for a line of
  // chat or a caller's "LAST, FIRST" must not be refused or cut at its first comma.
  const std::string typed = ReadLine(platform);
  video.setTextAttribute(textAttribute);
  FoldedSearch search(typed);
  if (search.needle().empty()) return;

  NewestFirstBlocks file(
      platform, NodeFileName(kind, config, node), kind.recordSize,
      [&](const RecordReader::Block& block) { return MatchesIn(kind, search, block); });
  DrawResultScreen(platform, kind, node, kind.labelOnFirstResultScreen);
  int row = 1;
  while (const NewestFirstBlocks::Picked* picked = file.next()) {
    const std::string_view records = picked->records;
    for (std::size_t end = records.size(); end >= kind.recordSize; end -= kind.recordSize) {
      const std::string_view record = records.substr(end - kind.recordSize, kind.recordSize);
      ++row;
      PrintAt(video, ExaminedLine(kind, record), 0, row, kind.lineColumn, attr::kBody);
      platform.present();  // each match shows as it is found
      if (row == kLastResultRow) {
        PrintAt(video, kScreenFullPrompt, 0, kResultBottomRow, 14, attr::kTitle);
        row = 1;
        if (platform.waitKey() == keys::Escape) return;
        DrawResultScreen(platform, kind, node, true);
      }
    }
  }
  PrintAt(video, kSearchCompletePrompt, 0, kResultBottomRow, 17, attr::kTitle);
  platform.waitKey();
}

}  // namespace bellwort
