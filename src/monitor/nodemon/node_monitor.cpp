#include "monitor/nodemon/node_monitor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "monitor/nodemon/node_alerts.h"
#include "monitor/nodemon/node_colours.h"
#include "monitor/nodemon/node_screen.h"
#include "monitor/nodemon/node_selection.h"
#include "monitor/nodemon/node_status_file.h"
#include "monitor/nodemon/remote_alerts.h"
#include "monitor/state/monitor_commands.h"
#include "monitor/state/program_end.h"
#include "toolkit/basic_rules.h"
#include "toolkit/console.h"

namespace bellwort {

namespace {

constexpr std::uint32_t kMostReads = 9'999'999;
constexpr int kSecondsPerDay = 86400;
constexpr int kClearedAttribute = 0;

// What the last screen drew is on the terminal before the program ends.
[[noreturn]] void EndProgram(Platform& platform, int exitStatus) {
  platform.present();
  throw ProgramEnd{exitStatus};
}

// The program ends with the screen cleared and nothing said.
[[noreturn]] void EndOnEmptyFile(Platform& platform) {
  ClearScreen(platform);
  EndProgram(platform, exit_status::kEnded);
}

// One run of the node monitor, from a successful open to its result.
class NodeMonitorRun : private AlertScreen {
 public:
  NodeMonitorRun(Platform& platform, ProgramValues& values, NodeStatusFile& file,
                 const NodeFileShape& shape, int rows)
      : platform_(platform),
        values_(values),
        file_(file),
        layout_(LayoutFor(rows, shape.nodes)),
        table_(shape, NodeHolding::kAsAsked),
        alerts_(platform, values, table_, selection_, *this) {
    selection_.nodes = shape.nodes;
    selection_.window = layout_.window;
  }

  // The screen the last run left, drawn again as it would stand at the terminal's height
  // now: the frame and the window of the selected node, from a fresh read, without alerts.
  void drawStanding() {
    int error = 0;
    const std::int64_t size = file_.size(error);
    selectEntryNode();
    holdWindow(false);
    if (error == 0 && size > 0) file_.read(table_, size);
    ClearNodeScreen(platform_.video(), layout_.rows);
    drawWindow();
  }

  int run() {
    ClearNodeScreen(platform_.video(), layout_.rows);
    selectEntryNode();
    for (;;) {
      followScreenHeight();
      refresh();
      draw();
      // An alert that moved the selection left lines drawn for the old one: they are drawn
      // again before the screen is shown, so two bars never stand at once. Every alert uses
      // up what set it off, so this settles at once; the bound is only a guard.
      for (int again = 0; again < 3 && drawnSelection_ == 0; ++again) draw();
      if (!values_.statusNotice.empty()) showNotice();
      const std::optional<Key> key = platform_.waitKey(waitMs());
      if (!key) continue;
      if (const std::optional<MonitorCommand> command = CommandForKey(*key)) {
        return finish(*command);
      }
      if (!Navigate(selection_, *key)) platform_.bell();
    }
  }

 private:
  void selectEntryNode() {
    int selected = 0;
    if (!values_.selectedNode.empty()) {
      const double value = LeadingNumber(values_.selectedNode);
      if (std::isfinite(value) && std::fabs(value) < 1e9) {
        selected = static_cast<int>(RoundHalfEven(value));
      }
    }
    if (selected < 1 || selected > selection_.nodes) selected = 1;
    selection_.selected = selected;
    selection_.first = 1;
    selection_.last = layout_.window;
    selection_.keepInView();
  }

  // A terminal resized while the list shows gets the layout of its new height at once, as
  // the next entry would draw it, with the same node selected; otherwise the status window
  // and the highlight bar could stand below the screen's last row.
  bool followScreenHeight() {
    const int rows = ScreenHeight(platform_);
    if (rows == layout_.rows) return false;
    layout_ = LayoutFor(rows, selection_.nodes);
    values_.screenRows = rows;
    selection_.window = layout_.window;
    selection_.first = 1;
    selection_.last = layout_.window;
    selection_.keepInView();
    ClearNodeScreen(platform_.video(), layout_.rows);
    frameDrawn_ = false;
    drawnSelection_ = 0;
    ++layouts_;
    return true;
  }

  void refresh() {
    if (!file_.reachable()) {
      ShowLostConnection(platform_);
      // The screen says it first; the end waits only for the alert program to start.
      platform_.present();
      SendAlert(platform_, values_, AlertKind::kLost, 0, {});
      EndProgram(platform_, exit_status::kLostConnection);
    }
    now_ = platform_.secondsSinceMidnight();
    const std::int64_t now = RoundHalfEven(now_);
    if (now < lastRead_) lastRead_ -= kSecondsPerDay;
    if (everRead_ && lastRead_ + values_.refreshInterval > now) return;

    reads_ = reads_ >= kMostReads ? 0 : reads_ + 1;
    int error = 0;
    const std::int64_t size = file_.size(error);
    if (error == 0) {
      if (size == 0) EndOnEmptyFile(platform_);
      holdWindow(false);
      file_.read(table_, size);
    }
    if (frameDrawn_) ShowReadsCounter(platform_.video(), reads_);
    drawnSelection_ = 0;
    lastRead_ = now;
    everRead_ = true;
  }

  void drawFrame() {
    if (frameDrawn_) return;
    VideoMemory& video = platform_.video();
    DrawNodeFrame(video, layout_);
    if (everRead_ && reads_ > 1) ShowReadsCounter(video, reads_);
    alerts_.showStandingPage();
    frameDrawn_ = true;
  }

  void drawLine(int node, const NodeStatus& status) {
    DrawNodeLine(platform_.video(), 3 + (node - selection_.first),
                 NodeLineText(node, status.statusText, status.callerText),
                 node == selection_.selected);
  }

  // The records the screen needs from now on: the window's, the selected node's (a page may
  // select a node above the window, and keys move on from there), the paging node's (node 1
  // until a page is seen) and, while a pass over the lines goes on, those of the window it
  // began with, whose alerts it still checks after an alert moved the window. A board of 15.x
  // records is held no further, so tens of thousands of nodes cost a few kilobytes. With
  // readNew the records not held before are read at once.
  void holdWindow(bool readNew) {
    std::vector<int> also{1, selection_.selected, alerts_.pagingNode()};
    for (int node = passFirst_; node <= passLast_; ++node) also.push_back(node);
    const std::vector<NodeTable::Piece> added =
        table_.hold(selection_.first, selection_.last, also);
    if (readNew && !added.empty()) file_.read(added);
  }

  void draw() {
    drawFrame();
    if (drawnSelection_ == selection_.selected) return;
    holdWindow(true);
    const int first = selection_.first;
    const int last = selection_.last;
    const int selectedBefore = selection_.selected;
    const int layouts = layouts_;
    passFirst_ = first;
    passLast_ = last;
    const auto passEnds = [this] {
      passFirst_ = 0;
      passLast_ = -1;
    };
    for (int node = first; node <= last; ++node) {
      const NodeStatus status = table_.node(node);
      alerts_.noteStatusCode(node, status.statusCode);
      alerts_.check(node);
      // A resize while an alert waited laid the screen out anew and drew it; the lines
      // left of this pass belong to the old layout.
      if (layouts_ != layouts) return passEnds();
      if (selection_.first == first) drawLine(node, status);
    }
    passEnds();
    if (layout_.scrollBar) {
      DrawScrollBar(platform_.video(), layout_, selection_.selected, selection_.nodes);
    }
    showActivity();
    // An alert that moved the selection while the lines were written leaves lines drawn for
    // the old one; they must be drawn again.
    const bool moved = selection_.selected != selectedBefore || selection_.first != first;
    drawnSelection_ = moved ? 0 : selection_.selected;
  }

  void drawWindow() override {
    drawFrame();
    holdWindow(true);
    for (int node = selection_.first; node <= selection_.last; ++node) {
      drawLine(node, table_.node(node));
    }
    if (layout_.scrollBar) {
      DrawScrollBar(platform_.video(), layout_, selection_.selected, selection_.nodes);
    }
  }

  bool followHeight() override {
    if (!followScreenHeight()) return false;
    drawWindow();
    return true;
  }

  // The 15.x file tells what a node is at beyond its status letter: the selected node's
  // operation and broadcast message stand on the status line while no page holds it (the
  // paging check has just cleared it otherwise).
  void showActivity() {
    if (!table_.shape().descriptor().showsActivity || alerts_.pageStands()) return;
    const NodeStatus status = table_.node(selection_.selected);
    const std::string text = ActivityText(status.operation, status.message);
    if (text.empty() && !activityShown_) return;
    StatusLine(platform_, values_, text, text.empty() ? kClearedAttribute : attr::kBody);
    activityShown_ = !text.empty();
  }

  // A notice stands on the status line until a key; the key only takes it away.
  void showNotice() {
    constexpr std::string_view kPrompt = "  Press Any Key";
    const std::string notice = values_.statusNotice.substr(0, 77 - kPrompt.size());
    values_.statusNotice.clear();
    StatusLine(platform_, values_, notice + std::string(kPrompt), node_attr::kStatus);
    platform_.waitKey();
    StatusLine(platform_, values_, "", kClearedAttribute);
    alerts_.showStandingPage();
    drawnSelection_ = 0;  // the selected node's activity comes back with the lines
  }

  // Until a key, a resize or the next read falls due: one pass of the loop, and with it one
  // probe of the file, per read, so an idle monitor wakes once a refresh and a lost file is
  // noticed within one refresh interval.
  int waitMs() const {
    if (!everRead_) return 1;
    // The rounded time reaches the due second half a second early.
    const double dueIn = static_cast<double>(lastRead_ + values_.refreshInterval) - 0.5 - now_;
    const double ms = std::ceil(dueIn * 1000.0);
    if (!(ms > 1.0)) return 1;
    // A clock set back (or a refresh interval beyond reason) never holds the loop longer
    // than one interval.
    const double longest = 1000.0 * std::max(1, static_cast<int>(values_.refreshInterval));
    return static_cast<int>(std::min(ms, longest));
  }

  int finish(MonitorCommand command) {
    if (command == MonitorCommand::kCallerStatistics)
      values_.callerNameForF10 = table_.callerName(selection_.selected);
    values_.selectedNode = NumberText(selection_.selected);
    return ResultCode(command);
  }

  Platform& platform_;
  ProgramValues& values_;
  NodeStatusFile& file_;
  NodeScreenLayout layout_;
  NodeTable table_;
  NodeSelection selection_;
  NodeAlerts alerts_;

  double now_ = 0;
  std::int64_t lastRead_ = 0;  // T, whole seconds
  bool everRead_ = false;
  std::uint32_t reads_ = 0;  // Q
  bool frameDrawn_ = false;
  int drawnSelection_ = 0;  // D
  int layouts_ = 0;         // screen layouts of this run, one more on every resize
  int passFirst_ = 0;       // the window a pass over the lines began with, while it goes on
  int passLast_ = -1;
  bool activityShown_ = false;
};

}  // namespace

int RunNodeMonitor(Platform& platform, ProgramValues& values) {
  const int rows = ScreenHeight(platform);
  values.screenRows = rows;
  NodeStatusFile file(platform, values.config.line(config_line::kNodeStatusFile));
  int error = file.open();
  if (error != 0) return error;
  const std::int64_t size = file.size(error);
  if (error != 0) return error;
  const NodeFileShape shape = file.shape(size);
  values.nodeCount = static_cast<std::int16_t>(shape.nodes);
  // The node table needs at least one record.
  if (shape.nodes == 0) EndOnEmptyFile(platform);
  NodeMonitorRun run(platform, values, file, shape, rows);
  return run.run();
}

void WaitOnStatusLine(Platform& platform, ProgramValues& values, std::string_view message,
                      int attribute) {
  // A resize ends the wait at once; a wait without a limit would not end at one.
  constexpr int kHeightCheckMs = 60'000;
  StatusLine(platform, values, message, attribute);
  while (!platform.waitKey(kHeightCheckMs)) {
    const int rows = ScreenHeight(platform);
    if (rows == values.screenRows) continue;
    values.screenRows = rows;
    NodeStatusFile file(platform, values.config.line(config_line::kNodeStatusFile));
    int error = file.open();
    const std::int64_t size = error == 0 ? file.size(error) : 0;
    const NodeFileShape shape = error == 0 ? file.shape(size) : NodeFileShape{};
    if (shape.nodes > 0) {
      NodeMonitorRun(platform, values, file, shape, rows).drawStanding();
    } else {
      // Nothing to list any more: the frame at least, so the message stands in its window.
      ClearNodeScreen(platform.video(), rows);
      DrawNodeFrame(platform.video(), LayoutFor(rows, 0));
    }
    StatusLine(platform, values, message, attribute);
  }
}

void StatusLine(Platform& platform, const ProgramValues& values, std::string_view message,
                int attribute) {
  const std::string line = BlankFromNul(FitWidth(" " + std::string(message), 78));
  PrintAt(platform.video(), line, 0, StatusLineRow(values.screenRows), 2, attribute);
}

}  // namespace bellwort
