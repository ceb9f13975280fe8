// What tells the caller log viewer from the chat file viewer: the file of a node, its record
// form, the line a record is shown and searched as, and the texts and columns of every screen
// the two viewers share.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "config/configuration.h"
#include "monitor/viewers/ssrch.h"

namespace bellwort {

enum class ViewedFile { kCallerLog, kChatFile };

struct ViewerKind {
  ViewedFile file;
  std::size_t recordSize;
  std::string_view viewerTitle;
  int viewerTitleColumn;
  int lineColumn;      // where a record's line and a search result start
  int lineClearWidth;  // blanks that clear a record row between pages
  std::string_view endPrompt;
  int endPromptColumn;
  bool redrawsFrameOnSwitch;
  bool minusPassesOverEmptyNodes;

  std::string_view printTitle;
  int printTitleColumn;
  std::string_view fileWords;      // in "Printing Node #n..."
  std::string_view printedEnding;  // after "Node #n"
  std::string_view jobWords;       // the printout's job name: "Bellwort Node n" and these
  std::string_view searchTitle;
  int searchEntryTitleColumn;
  int searchResultTitleColumn;
  bool labelOnFirstResultScreen;
  std::string_view helpTitle;
  int helpTitleColumn;
  std::string_view helpLineF2;
  std::string_view helpLineF10;
};

const ViewerKind& CallerLogKind();
const ViewerKind& ChatFileKind();

// The DOS name of a node's file from the configuration.
std::string NodeFileName(const ViewerKind& kind, const Configuration& config, int node);

// The line a record is shown and searched as: a caller log record's first 62 bytes as stored;
// a chat record's name without its blanks, ": " and the 58 bytes of text.
std::string ExaminedLine(const ViewerKind& kind, std::string_view record);
// The fields of a record that its examined line is made of, and whether the line joins them
// with text of its own (a chat line's ": "), where a search text may match across fields.
std::span<const RecordField> ExaminedFields(const ViewerKind& kind);
bool ExaminedLineJoinsFields(const ViewerKind& kind);

// "[ Node #n ]".
std::string NodeLabel(int node);

inline constexpr int kCallerLogTextBytes = 62;
inline constexpr std::size_t kCallerLogRecordBytes = 64;
inline constexpr std::size_t kChatRecordBytes = 78;

}  // namespace bellwort
