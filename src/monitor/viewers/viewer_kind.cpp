/*
 * Describes the two kinds of file the viewers handle, callers logs and node chat files, so that
 * the same commands can serve both by reading a ViewerKind. The functions after the two
 * descriptions choose by kind.file how a node's file is named and which part of a record is shown
 * and searched. ExaminedLine and ExaminedFields must describe the same bytes, since a search finds
 * its matches through the fields and then prints the line.
 */
#include "monitor/viewers/viewer_kind.h"

#include "platform/codecs/blanks.h"
#include "toolkit/basic_rules.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

// The titles are named because their lengths are needed too: each column is worked out from
// size(), so a reworded title stays centred.
constexpr std::string_view kLogViewerTitle = "[ Callers Log Viewer ]";
constexpr std::string_view kChatViewerTitle = "[ Node Chat File Viewer ]";
constexpr std::string_view kLogPrintTitle = "[ Callers Log Print Routine ]";
constexpr std::string_view kChatPrintTitle = "[ Node Chat File Print Routine ]";
constexpr std::string_view kLogSearchTitle = "[ Callers Log Search ]";
constexpr std::string_view kChatSearchTitle = "[ Node Chat File Search ]";
constexpr std::string_view kLogHelpTitle = "[ Callers Log Viewer Help Screen ]";
constexpr std::string_view kChatHelpTitle = "[ Node Chat File Viewer Help Screen ]";

// Chat record fields: offset and length.
constexpr std::size_t kChatNameOffset = 5;
// The name takes bytes 5 to 15; bytes 16 and 17 belong to neither field and are not shown or
// searched.
constexpr std::size_t kChatNameBytes = 11;
constexpr std::size_t kChatTextOffset = 18;
constexpr std::size_t kChatTextBytes = 58;

}  // namespace

// Built on the first call and shared from then on, so the reference stays valid. The word pieces
// start with a blank because they are put straight after the node number, as in "Printing Node #3
// Callers Log".
const ViewerKind& CallerLogKind() {
  static const ViewerKind kind{
      .file = ViewedFile::kCallerLog,
      .recordSize = kCallerLogRecordBytes,
      .viewerTitle = kLogViewerTitle,
      .viewerTitleColumn = CentredColumn(kLogViewerTitle.size()),
      .lineColumn = 5,
      .lineClearWidth = kCallerLogTextBytes,
      .endPrompt = "[ End Of Log Reached. F2 To Print Press Any Key To Continue ]",
      .endPromptColumn = 9,
      .redrawsFrameOnSwitch = false,
      .minusPassesOverEmptyNodes = false,
      .printTitle = kLogPrintTitle,
      .printTitleColumn = CentredColumn(kLogPrintTitle.size()),
      .fileWords = " Callers Log",
      .printedEnding = " Callers Log Has Been Printed",
      .jobWords = " Callers Log",
      .searchTitle = kLogSearchTitle,
      .searchEntryTitleColumn = CentredColumn(kLogSearchTitle.size()),
      .searchResultTitleColumn = CentredColumn(kLogSearchTitle.size()),
      .labelOnFirstResultScreen = false,
      .helpTitle = kLogHelpTitle,
      .helpTitleColumn = CentredColumn(kLogHelpTitle.size()),
      .helpLineF2 = "F2  - Prints Nodes Callers Log",
      .helpLineF10 = "F10 - Searchs Callers Log",
  };
  return kind;
}

// Differs from the log in more than words: the node label is already on the first result screen,
// where the log gets it only after a full screen, and two titles use CentredColumnEven.
const ViewerKind& ChatFileKind() {
  static const ViewerKind kind{
      .file = ViewedFile::kChatFile,
      .recordSize = kChatRecordBytes,
      .viewerTitle = kChatViewerTitle,
      .viewerTitleColumn = CentredColumnEven(kChatViewerTitle.size()),
      .lineColumn = 3,
      .lineClearWidth = 75,
      .endPrompt = "[ End Of File Reached. F2 To Print Press Any Key To Continue ]",
      .endPromptColumn = 8,
      .redrawsFrameOnSwitch = true,
      .minusPassesOverEmptyNodes = true,
      .printTitle = kChatPrintTitle,
      .printTitleColumn = CentredColumn(kChatPrintTitle.size()),
      .fileWords = " Chat File",
      .printedEnding = " Chat File Has Been Printed",
      .jobWords = " Chat",
      .searchTitle = kChatSearchTitle,
      .searchEntryTitleColumn = CentredColumn(kChatSearchTitle.size()),
      .searchResultTitleColumn = CentredColumnEven(kChatSearchTitle.size()),
      .labelOnFirstResultScreen = true,
      .helpTitle = kChatHelpTitle,
      .helpTitleColumn = CentredColumn(kChatHelpTitle.size()),
      .helpLineF2 = "F2  - Prints Nodes Chat File",
      .helpLineF10 = "F10 - Searchs Nodes Chat File",
  };
  return kind;
}

// Nothing is put between the configured text and the number, so any path separator has to come
// with the configured line.
std::string NodeFileName(const ViewerKind& kind, const Configuration& config, int node) {
  if (kind.file == ViewedFile::kCallerLog) {
    return config.line(config_line::kCallerLogPrefix) + NumberText(node);
  }
  return config.line(config_line::kChatDirectory) + NumberText(node) + ".cht";
}

// A chat record must reach at least byte 18, or substr throws. Only the name is trimmed; the line
// is at most 11 + 2 + 58 = 71 characters, and a blank name leaves it starting with ": ".
std::string ExaminedLine(const ViewerKind& kind, std::string_view record) {
  if (kind.file == ViewedFile::kCallerLog) {
    return std::string(record.substr(0, kCallerLogTextBytes));
  }
  std::string line(TrimBlanks(record.substr(kChatNameOffset, kChatNameBytes)));
  line += ": ";
  line += record.substr(kChatTextOffset, kChatTextBytes);
  return line;
}

// The arrays are static because the span only points at them and is used after the return. The
// true flag trims the name as ExaminedLine does.
std::span<const RecordField> ExaminedFields(const ViewerKind& kind) {
  static constexpr RecordField kCallerLogFields[] = {{0, kCallerLogTextBytes, false}};
  static constexpr RecordField kChatFields[] = {{kChatNameOffset, kChatNameBytes, true},
                                                {kChatTextOffset, kChatTextBytes, false}};
  if (kind.file == ViewedFile::kCallerLog) return kCallerLogFields;
  return kChatFields;
}

// The ": " of a chat line is not in the record, so a text such as "SYSOP: HI" cannot be found in
// either field's bytes; true tells the search to allow for that.
bool ExaminedLineJoinsFields(const ViewerKind& kind) {
  return kind.file == ViewedFile::kChatFile;
}

std::string NodeLabel(int node) {
  return "[ Node #" + NumberText(node) + " ]";
}

}  // namespace bellwort
