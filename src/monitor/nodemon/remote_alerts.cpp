#include "monitor/nodemon/remote_alerts.h"

#include "platform/codecs/cp437.h"
#include "toolkit/basic_rules.h"

namespace bellwort {

namespace {

// A field as its node line shows it, in UTF-8: the line shows blanks from a NUL on.
std::string Shown(std::string field) {
  field = TrimRight(field.substr(0, field.find('\0')));
  std::string out;
  for (const char byte : field) out += Cp437GlyphUtf8(static_cast<std::uint8_t>(byte));
  return out;
}

}  // namespace

std::vector<std::string> AlertArguments(AlertKind kind, int node, const NodeStatus& status) {
  switch (kind) {
    case AlertKind::kPage:
    case AlertKind::kCaller:
      return {kind == AlertKind::kPage ? "page" : "caller", NumberText(node),
              Shown(status.callerName), Shown(status.callerCity)};
    case AlertKind::kLost: break;
  }
  return {"lost", "", "", ""};
}

std::string AlertNotification(AlertKind kind, int node, const NodeStatus& status) {
  const std::string name = Shown(status.callerName);
  if (kind == AlertKind::kPage) {
    return "Bellwort: " + name + " is paging the sysop on node " + NumberText(node);
  }
  return "Bellwort: " + name + " logged on to node " + NumberText(node);
}

std::optional<std::string> SendAlert(Platform& platform, ProgramValues& values, AlertKind kind,
                                     int node, const NodeStatus& status) {
  // The program first: it may take a moment to reach the sysop, the notification none.
  std::optional<std::string> problem =
      platform.startAlertProgram(AlertArguments(kind, node, status));
  if (kind != AlertKind::kLost) platform.notify(AlertNotification(kind, node, status));
  if (!problem || values.alertProgramProblemShown) return std::nullopt;
  values.alertProgramProblemShown = true;
  return problem;
}

}  // namespace bellwort
