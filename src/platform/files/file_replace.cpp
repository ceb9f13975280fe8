// Replacing a file whole; see file_replace.h.
#include "platform/files/file_replace.h"

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <random>

#include "platform/files/posix_io.h"

namespace bellwort {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a link names, so that the link stays a link; the path itself when it names none.
std::string FollowLinks(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string followed = real;
  std::free(real);
  return followed;
}

// Whether a symbolic link at path may be followed by this save: one of the saver's own, of
// root's, or of the folder's owner (who could put anything there anyway). Anyone else who may
// write the folder could otherwise have root's save overwrite any file of the system. A path
// that is no link may be written.
bool MayFollow(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
  if (link.st_uid == ::geteuid() || link.st_uid == 0) return true;
  struct stat folder {};
  return ::stat(FolderOf(path).c_str(), &folder) == 0 && folder.st_uid == link.st_uid;
}

bool IsPermissionError(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

mode_t CreationPermissions() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

int WriteError(const Transfer& transfer) {
  return transfer.error != 0 ? transfer.error : EIO;
}

// A name in folder that no file has yet, created exclusively: a file or link planted under a
// name we might pick is never opened, followed or overwritten.
UniqueFd CreateTemporary(const FileCalls& calls, const std::string& folder, const std::string& name,
                         std::string& temporary) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder + "/" + name + ".bw-";
    for (int i = 0; i < 6; ++i) temporary += kLetters[pick(random)];
    UniqueFd fd(
        calls.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd || errno != EEXIST) return fd;
  }
  return UniqueFd();
}

// What can be known before the old bytes go: the size limit and the room on the disk.
int CheckRoomFor(int fd, const struct stat& old, std::int64_t size) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(size) > limit.rlim_cur) {
    return EFBIG;
  }
  struct statvfs disk {};
  if (::fstatvfs(fd, &disk) != 0) return 0;
  const auto freeBlocks = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
  const auto room =
      static_cast<std::int64_t>(freeBlocks) * static_cast<std::int64_t>(disk.f_frsize) +
      static_cast<std::int64_t>(old.st_blocks) * 512;
  return size > room ? ENOSPC : 0;
}

ReplaceOutcome Failed(ReplaceOutcome outcome, int error, Refusal refusal, LeftBehind left) {
  outcome.error = error;
  outcome.refusal = refusal;
  outcome.left = left;
  return outcome;
}

ReplaceOutcome WriteInPlace(const FileCalls& calls, const std::string& target,
                            const struct stat& old, const NewContent& content,
                            ReplaceOutcome outcome, Refusal openRefusal) {
  UniqueFd fd = OpenDataFile(calls, target, O_WRONLY);
  if (!fd) return Failed(outcome, errno, openRefusal, LeftBehind::kOld);
  if (const int error = CheckRoomFor(fd.get(), old, content.size)) {
    return Failed(outcome, error, Refusal::kWrite, LeftBehind::kOld);
  }
  if (::ftruncate(fd.get(), 0) != 0) {
    return Failed(outcome, errno, Refusal::kWrite, LeftBehind::kOld);
  }
  int error = content.writeTo(fd.get());
  if (error == 0 && calls.fsync(fd.get()) != 0) error = errno;
  if (error == 0) error = fd.close();
  if (error != 0) return Failed(outcome, error, Refusal::kWrite, LeftBehind::kPartial);
  return outcome;
}

// Writes the new file under its temporary name: bytes, owner, mode, and onto the disk.
int FillTemporary(const FileCalls& calls, UniqueFd fd, bool existed, const struct stat& old,
                  mode_t permissions, const NewContent& content) {
  if (const int error = content.writeTo(fd.get())) return error;
  if (existed && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    // Only root may give a file away; anyone else's save belongs to them, as any new file.
    [[maybe_unused]] const int ignored = ::fchown(fd.get(), old.st_uid, old.st_gid);
  }
  if (::fchmod(fd.get(), permissions) != 0) return errno;
  if (calls.fsync(fd.get()) != 0) return errno;
  return fd.close();
}

int TakeTurn(int folder) {
  while (::flock(folder, LOCK_EX) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

NewContent ContentOf(std::string_view bytes) {
  return {static_cast<std::int64_t>(bytes.size()), [bytes](int fd) {
            const Transfer written = WriteFully(fd, bytes.data(), bytes.size());
            return written.done < bytes.size() ? WriteError(written) : 0;
          }};
}

ReplaceOutcome ReplaceFile(const FileCalls& calls, const std::string& nativePath,
                           const NewContent& content) {
  ReplaceOutcome outcome;
  if (!MayFollow(nativePath)) {
    outcome.folder = FolderOf(nativePath);
    return Failed(outcome, EACCES, Refusal::kForeignLink, LeftBehind::kOld);
  }
  const std::string target = FollowLinks(nativePath);
  outcome.folder = FolderOf(target);
  UniqueFd folder(calls.open(outcome.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (!folder) return Failed(outcome, errno, Refusal::kFolderClosed, LeftBehind::kOld);
  if (const int error = TakeTurn(folder.get())) {
    return Failed(outcome, error, Refusal::kFolderClosed, LeftBehind::kOld);
  }
  // Looked at only now that it is our turn: the save before ours may have changed it.
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  mode_t permissions = CreationPermissions();
  if (existed) {
    if (!S_ISREG(old.st_mode)) {
      return Failed(outcome, S_ISDIR(old.st_mode) ? EISDIR : EACCES, Refusal::kNotAFile,
                    LeftBehind::kOld);
    }
    // A file nobody may write is read-only, as DOS's attribute made it: it is not replaced.
    if ((old.st_mode & 0222) == 0) {
      return Failed(outcome, EACCES, Refusal::kReadOnly, LeftBehind::kOld);
    }
    permissions = old.st_mode & 07777;
    // Another name is kept when the file is the folder owner's: a file of anyone else's with a
    // name here may be a system file linked in where hard links are not protected, which the
    // rename below leaves alone.
    struct stat folderInfo {};
    if (old.st_nlink > 1 && ::fstat(folder.get(), &folderInfo) == 0 &&
        folderInfo.st_uid == old.st_uid) {
      return WriteInPlace(calls, target, old, content, outcome, Refusal::kFile);
    }
  }
  std::string temporary;
  UniqueFd fd = CreateTemporary(calls, outcome.folder, NameOf(target), temporary);
  if (!fd) {
    const int error = errno;
    if (existed && IsPermissionError(error)) {
      return WriteInPlace(calls, target, old, content, outcome, Refusal::kFolderAndFile);
    }
    return Failed(outcome, error, Refusal::kFolder, LeftBehind::kOld);
  }
  if (const int error = FillTemporary(calls, std::move(fd), existed, old, permissions, content)) {
    ::unlink(temporary.c_str());
    return Failed(outcome, error, Refusal::kWrite, LeftBehind::kOld);
  }
  if (calls.rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return Failed(outcome, error, Refusal::kRename, LeftBehind::kOld);
  }
  // Some file systems cannot sync a folder; the file is in place either way.
  [[maybe_unused]] const int synced = calls.fsync(folder.get());
  return outcome;
}

int CopyFile(const FileCalls& calls, const std::string& from, const std::string& to) {
  UniqueFd in = OpenDataFile(calls, from, O_RDONLY);
  if (!in) return errno;
  struct stat source {};
  struct stat target {};
  if (::fstat(in.get(), &source) != 0) return errno;
  if (::stat(to.c_str(), &target) == 0 && source.st_dev == target.st_dev &&
      source.st_ino == target.st_ino) {
    return EINVAL;
  }
  NewContent content{source.st_size, [&in](int out) {
                       std::array<char, 65536> buffer;
                       for (;;) {
                         const Transfer got = ReadFully(in.get(), buffer.data(), buffer.size());
                         if (got.error != 0) return got.error;
                         const Transfer put = WriteFully(out, buffer.data(), got.done);
                         if (put.done < got.done) return WriteError(put);
                         if (got.done < buffer.size()) return 0;
                       }
                     }};
  const ReplaceOutcome outcome = ReplaceFile(calls, to, content);
  // As on DOS a copy cut short is not left behind.
  if (outcome.left == LeftBehind::kPartial) ::unlink(to.c_str());
  return outcome.error;
}

}  // namespace bellwort
