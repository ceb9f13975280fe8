// How every benchmark reports a figure: one human line with the figure, its value, its goal and
// its anchor, and one JSON line appended to the file named by BELLWORT_BENCH_RESULTS, which
// tools/bench.sh gathers into one results file. A figure that misses its goal makes the
// program's exit status 1, so no benchmark can print a goal without being held to it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace bellwort::bench {

enum class Goal { kAtMost, kUnder };

class GoalReport {
 public:
  // figure: a name without blanks; anchor: what the figure is measured against, "" if none.
  void record(std::string_view figure, double value, std::string_view unit, Goal goal, double limit,
              std::string_view anchor = {}) {
    const bool met = goal == Goal::kAtMost ? value <= limit : value < limit;
    std::printf("%-40s %12.3f %-8s goal %s %g%s%s  %s\n", std::string(figure).c_str(), value,
                std::string(unit).c_str(), goal == Goal::kAtMost ? "<=" : "<", limit,
                anchor.empty() ? "" : "  against ", std::string(anchor).c_str(),
                met ? "met" : "MISSED");
    if (!met) missed_ = true;
    append(figure, value, unit, goal, limit, anchor, met);
  }

  // A run that cannot measure a figure (an anchor missing or answering implausibly) fails.
  void fail(std::string_view figure, std::string_view why) {
    std::printf("%-40s FAILED: %s\n", std::string(figure).c_str(), std::string(why).c_str());
    missed_ = true;
    append(figure, 0, "", Goal::kAtMost, 0, why, false);
  }

  int exitCode() const { return missed_ ? 1 : 0; }

 private:
  static std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
      if (c == '"' || c == '\\') out += '\\';
      if (static_cast<unsigned char>(c) < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
        out += escaped;
      } else {
        out += c;
      }
    }
    return out + "\"";
  }

  static void append(std::string_view figure, double value, std::string_view unit, Goal goal,
                     double limit, std::string_view anchor, bool met) {
    const char* path = std::getenv("BELLWORT_BENCH_RESULTS");
    if (path == nullptr || *path == '\0') return;
    std::FILE* out = std::fopen(path, "a");
    if (out == nullptr) return;
    std::fprintf(out,
                 "{\"figure\": %s, \"value\": %.6g, \"unit\": %s, \"goal\": \"%s\", "
                 "\"limit\": %g, \"anchor\": %s, \"met\": %s}\n",
                 quoted(figure).c_str(), value, quoted(unit).c_str(),
                 goal == Goal::kAtMost ? "<=" : "<", limit, quoted(anchor).c_str(),
                 met ? "true" : "false");
    std::fclose(out);
  }

  bool missed_ = false;
};

}  // namespace bellwort::bench
