#include "web/file_change_watch.h"

#include <sys/inotify.h>
#include <sys/vfs.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace bellwort {

namespace {

// Only the writes of this machine reach inotify; on these file systems another machine's
// node writes the file unseen.
std::string NetworkFileSystem(const std::string& folder) {
  struct statfs info {};
  if (::statfs(folder.c_str(), &info) != 0) return {};
  struct Kind {
    unsigned long magic;
    const char* name;
  };
  static constexpr std::array<Kind, 9> kKinds{{{0x6969, "NFS"},
                                               {0x517B, "SMB"},
                                               {0xFF534D42, "CIFS"},
                                               {0xFE534D42, "SMB2"},
                                               {0x73757245, "Coda"},
                                               {0x5346414F, "AFS"},
                                               {0x00C36400, "Ceph"},
                                               {0x01021997, "9P"},
                                               {0x65735546, "FUSE"}}};
  const auto magic = static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFUL;
  for (const Kind& kind : kKinds) {
    if (magic == kind.magic) return kind.name;
  }
  return {};
}

std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

constexpr std::uint32_t kEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                  IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                  IN_ONLYDIR;

}  // namespace

FileChangeWatch::FileChangeWatch(std::vector<std::string> paths, bool allowNotify)
    : paths_(std::move(paths)), allowNotify_(allowNotify) {
  for (const std::string& path : paths_) {
    auto [folder, name] = SplitPath(path);
    Folder* held = nullptr;
    for (Folder& known : folders_) {
      if (known.path == folder) held = &known;
    }
    if (held == nullptr) held = &folders_.emplace_back(Folder{folder, {}, {}, -1});
    held->names.push_back(name);
    held->written.push_back(false);
  }
  arm();
}

void FileChangeWatch::fallBack(std::string why) {
  notify_.reset();
  for (Folder& folder : folders_) folder.watch = -1;
  mode_ = Mode::kTimer;
  why_ = std::move(why);
}

void FileChangeWatch::arm() {
  if (!allowNotify_) return fallBack("inotify is switched off");
  for (const Folder& folder : folders_) {
    if (const std::string kind = NetworkFileSystem(folder.path); !kind.empty()) {
      return fallBack(folder.path + " is on a network file system (" + kind +
                      "), whose other machines' writes inotify never hears of");
    }
  }
  notify_.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!notify_) return fallBack(std::string("inotify is not there: ") + std::strerror(errno));
  for (Folder& folder : folders_) {
    folder.watch = ::inotify_add_watch(notify_.get(), folder.path.c_str(), kEvents);
    if (folder.watch < 0) {
      const int error = errno;
      return fallBack("inotify cannot watch " + folder.path + ": " +
                      (error == ENOSPC ? std::string("the watch table is full (fs.inotify."
                                                     "max_user_watches)")
                                       : std::string(std::strerror(error))));
    }
  }
  mode_ = Mode::kNotify;
  why_.clear();
}

bool FileChangeWatch::rearm() {
  if (mode_ == Mode::kNotify) return true;
  arm();
  return mode_ == Mode::kNotify;
}

bool FileChangeWatch::takeEvents() {
  if (!notify_) return false;
  bool concerned = false;
  bool lost = false;
  alignas(inotify_event) std::array<char, 8192> buffer{};
  while (true) {
    const ssize_t got = ::read(notify_.get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      inotify_event event{};
      std::memcpy(&event, buffer.data() + at, sizeof event);
      const char* name = buffer.data() + at + sizeof(inotify_event);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
      if ((event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) != 0) {
        lost = true;
        continue;
      }
      if ((event.mask & IN_Q_OVERFLOW) != 0) {
        concerned = true;  // events were dropped: one of them may have been ours
        continue;
      }
      if (event.len == 0) continue;
      const std::string_view changed(name, ::strnlen(name, event.len));
      for (Folder& folder : folders_) {
        if (folder.watch != event.wd) continue;
        for (std::size_t i = 0; i < folder.names.size(); ++i) {
          const std::string& followed = folder.names[i];
          // Names are looked up without regard to case, so a file made again in another
          // case is the same file.
          if (::strncasecmp(followed.c_str(), changed.data(), changed.size()) != 0 ||
              followed.size() != changed.size()) {
            continue;
          }
          // A write is told when it is done, so the close after it brings nothing new: only
          // a close without a write told before it (a file written through a mapping) is.
          const bool closeAfterWrite = event.mask == IN_CLOSE_WRITE && folder.written[i];
          folder.written[i] = (event.mask & IN_MODIFY) != 0;
          if (!closeAfterWrite) concerned = true;
        }
      }
    }
  }
  if (lost) {
    fallBack("a watched folder was removed or unmounted");
    return true;
  }
  return concerned;
}

}  // namespace bellwort
