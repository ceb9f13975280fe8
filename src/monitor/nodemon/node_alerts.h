// The caller and paging alerts the node monitor raises while it draws its node lines: a node
// paging the sysop, and a caller whose name is on the caller search list or matches the
// one-off search name. Each moves the selection to its node, sounds and shows a message.
#pragma once

#include <string>
#include <string_view>

#include "monitor/nodemon/node_selection.h"
#include "monitor/nodemon/node_status_records.h"
#include "monitor/nodemon/remote_alerts.h"
#include "monitor/state/program_values.h"
#include "platform/services/platform.h"

namespace bellwort {

// What an alert that waits for a key asks of the screen it stands on.
class AlertScreen {
 public:
  virtual ~AlertScreen() = default;
  // Every line of the window for the selection as it now is, so nothing half drawn shows.
  virtual void drawWindow() = 0;
  // When the terminal's height has changed: the screen laid out and drawn anew (true).
  virtual bool followHeight() = 0;
};

class NodeAlerts {
 public:
  // Everything is held by reference and must outlive the alerts (one run of the monitor).
  NodeAlerts(Platform& platform, ProgramValues& values, const NodeTable& table,
             NodeSelection& selection, AlertScreen& screen);

  // What working out a node's status text tells the paging state.
  void noteStatusCode(int node, std::string_view statusCode);
  // The paging check, then the caller check, for a node whose line is about to be written.
  void check(int node);
  // The message of a page already announced, written again on a freshly drawn status window.
  void showStandingPage();
  // The node last seen paging, or 0.
  int pagingNode() const { return pagingNode_; }
  // Whether an announced page holds the status line.
  bool pageStands() const { return announced_ && pagingNode_ != 0; }

 private:
  void pagingCheck();
  void givePagingAlert();
  void showPagingMessage();
  void callerCheck(int node);
  void callerAlert(int node, const std::string& matchingName);
  // Hands the alert beyond the console (alert program, notification).
  void sendAlert(AlertKind kind, int node);
  void clearStatusLine();
  bool alertsOn() const { return values_.alertSwitch; }

  Platform& platform_;
  ProgramValues& values_;
  const NodeTable& table_;
  NodeSelection& selection_;
  AlertScreen& screen_;

  int pagingNode_ = 0;
  bool announced_ = false;
  bool clearRequest_ = false;
  std::string standingNotice_;  // the alert program could not be started
};

}  // namespace bellwort
