#include "monitor/nodemon/node_alerts.h"

#include <array>

#include "monitor/nodemon/node_colours.h"
#include "monitor/nodemon/node_monitor.h"
#include "toolkit/basic_rules.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

struct Note {
  int hertz;
  int ticks;
};

constexpr std::array<Note, 3> kPagingNotes{{{1000, 5}, {1300, 5}, {1600, 5}}};
constexpr std::array<Note, 6> kCallerNotes{
    {{500, 4}, {600, 4}, {700, 4}, {700, 4}, {600, 4}, {500, 4}}};

// One blank is what a found list entry and an unset search name hold: nobody to look for.
constexpr std::string_view kNobody = " ";
constexpr int kClearedAttribute = 0;
// A resize ends a wait for a key at once, to lay the screen out anew; the limit only keeps
// the wait from being one without an end, which a resize would not end.
constexpr int kHeightCheckMs = 60'000;

template <std::size_t n>
void Play(Platform& platform, const std::array<Note, n>& notes) {
  for (const Note& note : notes) platform.tone(note.hertz, note.ticks);
}

}  // namespace

NodeAlerts::NodeAlerts(Platform& platform, ProgramValues& values, const NodeTable& table,
                       NodeSelection& selection, AlertScreen& screen)
    : platform_(platform), values_(values), table_(table), selection_(selection), screen_(screen) {}

void NodeAlerts::noteStatusCode(int node, std::string_view statusCode) {
  if (statusCode == "P") pagingNode_ = node;
  if (statusCode == "C") clearRequest_ = true;
}

void NodeAlerts::check(int node) {
  pagingCheck();
  callerCheck(node);
}

void NodeAlerts::pagingCheck() {
  if (pagingNode_ == 0) pagingNode_ = 1;
  const bool paging = table_.statusCode(pagingNode_) == "P";
  if (!paging) clearRequest_ = true;
  if (paging) {
    // A page the switch keeps quiet is announced once the switch is on again.
    if (!announced_ && alertsOn()) {
      givePagingAlert();
      announced_ = true;
    }
  } else if (clearRequest_) {
    pagingNode_ = 0;
    announced_ = false;
    clearStatusLine();
    clearRequest_ = false;
  }
}

void NodeAlerts::showStandingPage() {
  if (announced_ && pagingNode_ != 0) showPagingMessage();
}

void NodeAlerts::showPagingMessage() {
  const std::string message =
      table_.callerName(pagingNode_) + " is" + " Paging Sysop on node: " + NumberText(pagingNode_);
  StatusLine(platform_, values_, message, node_attr::kStatus);
}

void NodeAlerts::givePagingAlert() {
  showPagingMessage();
  sendAlert(AlertKind::kPage, pagingNode_);
  Play(platform_, kPagingNotes);
  selection_.selected = pagingNode_;
  selection_.keepInView();
}

void NodeAlerts::callerCheck(int node) {
  // Every alert uses up a name (a list entry or the search name), so this ends.
  for (;;) {
    const std::string caller = table_.callerName(node);
    std::string matchingName;
    bool found = false;
    if (values_.callerSearchSwitch) {
      for (std::string& entry : values_.workingList) {
        if (entry != kNobody && MatchPrefix(0, entry, caller) == 0) {
          values_.searchName = entry;
          entry = std::string(kNobody);
          found = true;
          break;
        }
      }
    }
    if (!found && values_.searchName != kNobody &&
        MatchPrefix(0, values_.searchName, caller) == 0) {
      found = true;
    }
    if (!found) return;
    matchingName = values_.searchName;
    callerAlert(node, matchingName);
    if (!announced_) return;
    // The found message covered the page that still stands.
    if (alertsOn()) givePagingAlert();
  }
}

void NodeAlerts::callerAlert(int node, const std::string& matchingName) {
  if (alertsOn()) {
    sendAlert(AlertKind::kCaller, node);
    Play(platform_, kCallerNotes);
    // The sysop sees at once which node it is: the bar stands on it and the window is whole
    // while the message waits, also after a resize.
    selection_.selected = node;
    selection_.keepInView();
    screen_.drawWindow();
    const std::string message =
        matchingName + " Found on Node:" + NumberWithBlank(node) + "  Press Any Key To Continue";
    StatusLine(platform_, values_, message, node_attr::kStatus);
    while (!platform_.waitKey(kHeightCheckMs)) {
      if (screen_.followHeight()) StatusLine(platform_, values_, message, node_attr::kStatus);
    }
    clearStatusLine();
  }
  values_.searchName = std::string(kNobody);
}

void NodeAlerts::sendAlert(AlertKind kind, int node) {
  if (auto problem = SendAlert(platform_, values_, kind, node, table_.node(node))) {
    standingNotice_ = *problem;
  }
}

void NodeAlerts::clearStatusLine() {
  // A notice stands where the status line would be cleared, until the next command: an
  // alert's own message still shows over it while it lasts.
  if (!standingNotice_.empty()) {
    StatusLine(platform_, values_, standingNotice_, node_attr::kStatus);
    return;
  }
  StatusLine(platform_, values_, "", kClearedAttribute);
}

}  // namespace bellwort
