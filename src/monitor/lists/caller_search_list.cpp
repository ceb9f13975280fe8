// The caller search list screen (F6): the ten watched names with FOUND beside those already
// seen on a node, the pending search name, and F1 to edit the list with FINDLST.
#include <string>

#include "monitor/lists/lists.h"
#include "monitor/state/reload.h"
#include "toolkit/console.h"
#include "toolkit/failure.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

constexpr int kHeadingAttribute = 13;
constexpr int kNameColumn = 10;
constexpr int kStatusColumn = 55;

void DrawCallerList(Platform& platform, const ProgramValues& values) {
  VideoMemory& video = platform.video();
  ClearScreen(platform);
  DrawFullWidthFrame(video, 17);
  PrintCentred(video, "[ Caller List ]", 1, attr::kTitle);
  PrintAt(video, "Caller Name", 0, 3, kNameColumn, kHeadingAttribute);
  PrintAt(video, "Status", 0, 3, kStatusColumn, kHeadingAttribute);
  for (std::size_t i = 0; i < values.workingList.size(); ++i) {
    const int row = 5 + static_cast<int>(i);
    // The node monitor blanks a working entry once its name has been seen on a node.
    if (values.workingList[i] != " ") {
      PrintAt(video, values.workingList[i], 0, row, kNameColumn, attr::kBody);
    } else {
      PrintAt(video, values.displayList[i], 0, row, kNameColumn, attr::kBody);
      PrintAt(video, "FOUND", 0, row, kStatusColumn, attr::kBody);
    }
  }
  if (values.searchName != " ") PrintAt(video, values.searchName, 0, 15, kNameColumn, attr::kBody);
  PrintCentred(video, "[ Press F1 To Edit Callers List Or Any Key To Continue ]", 17, attr::kTitle);
}

}  // namespace

void ShowCallerSearchList(Platform& platform, ProgramValues& values) {
  for (;;) {
    DrawCallerList(platform, values);
    if (!platform.waitKey().isScan(keys::kF1)) return;
    ClearScreen(platform);
    platform.runCommand("FINDLST");
    // Both copies are filled afresh, which clears every found mark; the search switch stays.
    ReloadCallerSearchList(platform, values);
  }
}

}  // namespace bellwort
