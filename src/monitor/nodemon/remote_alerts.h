// What an alert sends beyond the console, for a sysop who is not at it: the sysop's own alert
// program (BELLWORT_ALERT_COMMAND) with KIND NODE NAME CITY, and a desktop notification
// through the terminal (BELLWORT_NOTIFY).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "monitor/nodemon/node_status_records.h"
#include "monitor/state/program_values.h"
#include "platform/services/platform.h"

namespace bellwort {

enum class AlertKind {
  kPage,    // a caller pages the sysop
  kCaller,  // a watched caller, from the list or F9's name, is on a node
  kLost,    // the node status file can no longer be reached: the monitor is ending
};

// The alert program's arguments: page, caller or lost; the node number; the caller's name
// and city as the node line shows them (trailing blanks removed, from a NUL on nothing,
// code page 437 as UTF-8). A lost connection has no node, name or city: three empty texts.
std::vector<std::string> AlertArguments(AlertKind kind, int node, const NodeStatus& status);

// "Bellwort: NAME is paging the sysop on node N" or "Bellwort: NAME logged on to node N".
std::string AlertNotification(AlertKind kind, int node, const NodeStatus& status);

// Called exactly when an alert's tones sound (and for a lost connection, before the end):
// starts the alert program, then, for a page or a caller, sends the notification. When the
// program could not be started, the line to show in the status window, the first time only
// of the run.
std::optional<std::string> SendAlert(Platform& platform, ProgramValues& values, AlertKind kind,
                                     int node, const NodeStatus& status);

}  // namespace bellwort
