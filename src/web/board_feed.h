// One board as the web view follows it: its node status file and caller search list read
// through BoardWatch, read again on each change that inotify tells of (or every second where
// it cannot), and the log lines that say which of the two is in use.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/platform.h"
#include "web/board_watch.h"
#include "web/file_change_watch.h"
#include "web/read_schedule.h"

namespace bellwort {

class BoardFeed {
 public:
  using Clock = ReadSchedule::Clock;

  BoardFeed(std::string name, Platform& platform, std::string nodeStatusFile,
            std::string callerSearchList);

  const std::string& name() const { return name_; }
  const BoardWatch& watch() const { return watch_; }
  BoardWatch& watch() { return watch_; }

  // Opens the node status file; why it cannot, or empty.
  std::string open();
  // The first read, then the following by inotify (allowNotify) or the timer. Returns the
  // read's change; the log lines are added to events.
  BoardChange start(Clock::time_point now, std::int64_t wallNow, bool allowNotify,
                    std::vector<std::string>& events);
  // inotify's descriptor, to wait on; -1 on the timer.
  int descriptor() const;
  // Takes the events waiting on descriptor(); log lines go to events.
  void heard(Clock::time_point now, std::vector<std::string>& events);
  // When the next read falls due, if one does.
  std::optional<Clock::time_point> due() const { return schedule_.due(); }
  // Reads the board when a read is due.
  std::optional<BoardChange> readIfDue(Clock::time_point now, std::int64_t wallNow,
                                       std::vector<std::string>& events);
  bool followedByNotify() const;

 private:
  std::string followingLine() const;

  std::string name_;
  Platform& platform_;
  BoardWatch watch_;
  std::string callerSearchList_;
  std::optional<FileChangeWatch> changes_;
  ReadSchedule schedule_;
};

}  // namespace bellwort
