// Tells when the files of a board may have changed. Each file's folder is watched with inotify,
// so that a file replaced by a rename is seen as well as one written in place. Where inotify
// cannot follow a file (no inotify, a full watch table, a network file system whose other
// clients' writes it never hears of), the watch says so and the caller reads on a timer.
#pragma once

#include <string>
#include <vector>

#include "platform/files/unique_fd.h"

namespace bellwort {

class FileChangeWatch {
 public:
  enum class Mode { kNotify, kTimer };

  // paths are the native paths of the files to follow; allowNotify false asks for the timer.
  explicit FileChangeWatch(std::vector<std::string> paths, bool allowNotify = true);

  Mode mode() const { return mode_; }
  // Why the timer is in use; empty while inotify follows every file.
  const std::string& why() const { return why_; }
  // The descriptor to wait on for events; -1 on the timer.
  int descriptor() const { return notify_.get(); }

  // Takes every event waiting. True when one concerns a followed file, or when the watch was
  // lost (a folder removed or unmounted): then the mode is the timer until rearm() succeeds.
  bool takeEvents();
  // Tries inotify again after a lost watch; true when it follows every file once more.
  bool rearm();

 private:
  struct Folder {
    std::string path;
    std::vector<std::string> names;  // the followed files in it
    std::vector<bool> written;       // a write to the file was told since its last close
    int watch = -1;
  };
  void arm();
  void fallBack(std::string why);

  std::vector<std::string> paths_;
  std::vector<Folder> folders_;
  UniqueFd notify_;
  Mode mode_ = Mode::kTimer;
  std::string why_;
  bool allowNotify_;
};

}  // namespace bellwort
