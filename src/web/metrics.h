// GET /metrics: each board's state in Prometheus's text format (version 0.0.4), every figure
// of a board labelled board="NAME", and the process's own figures under the names the
// Prometheus client libraries give them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "web/board_view.h"

namespace bellwort {

inline constexpr const char* kMetricsContentType = "text/plain; version=0.0.4; charset=utf-8";

struct ProcessFigures {
  double residentBytes = 0;
  double virtualBytes = 0;
  double cpuSeconds = 0;
  double startTimeSeconds = 0;  // since the epoch
  double openFds = 0;
  double maxFds = 0;
};

// This process's figures from /proc/self.
ProcessFigures ReadProcessFigures();

// A label value with backslash, double quote and line feed escaped as the format asks.
std::string LabelValue(std::string_view text);

std::string MetricsText(const std::vector<const BoardView*>& boards, const ProcessFigures& process);

}  // namespace bellwort
