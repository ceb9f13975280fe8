// Replacing a file whole: every writer of a file (the editors' saves, the print copy, COPY)
// goes through here, so a reader only ever finds the old bytes or the new ones and a failed
// write leaves the old file as it was.
//
// The new bytes go to a file of a fresh name beside the target, created exclusively and never
// through a link, then renamed over the target, and the folder is synced so that the rename
// survives a power cut. Replaces of files in one folder take turns through a lock on the
// folder, so two programs saving one file at once leave one whole version, not a mix. A file
// of the folder owner's with more than one name (a hard link), or one in a folder where no new
// file may be made, is written in place instead, as DOS wrote every file: after the checks that can
// be made before its old bytes go (room on the disk, the size limit), truncated, written and
// synced. A symbolic link is followed and stays a link when it and every link on its way are the
// saver's own or root's; the file keeps its mode and, when we may, its owner. Every step after
// the walk to the folder (platform/folder_walk.h) is made on the folder's descriptor, so a name
// swapped for a link meanwhile is never written through. A new file that a killed save left
// beside the file is removed by the next save of it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/file_calls.h"

namespace bellwort {

struct NewContent {
  std::int64_t size = 0;  // the bytes writeTo writes
  // Writes them all to fd: 0, or the errno of the failure.
  std::function<int(int fd)> writeTo;
};

// Content that is the bytes themselves (which must outlive it).
NewContent ContentOf(std::string_view bytes);

// What the file holds after a replace.
enum class LeftBehind { kNew, kOld, kPartial };

// Where a replace was refused.
enum class Refusal {
  kNone,
  kFolderClosed,   // the folder cannot be opened (to lock and sync it)
  kFolder,         // no new file may be made in the folder
  kFolderAndFile,  // no new file may be made in the folder and the file refuses writing
  kFile,           // the file, written in place for its other names, refuses writing
  kReadOnly,       // the file has no write permission for anyone
  kNotAFile,       // a folder or a device stands at the name
  kForeignLink,    // a symbolic link on the way is another user's, which is not followed
  kWrite,          // writing, syncing or closing the new bytes failed
  kRename,         // the new file could not take the old one's place
};

struct ReplaceOutcome {
  int error = 0;  // errno of the call that failed; 0 when the file holds the new bytes
  Refusal refusal = Refusal::kNone;
  LeftBehind left = LeftBehind::kNew;
  std::string folder;   // the native folder of the file (the target of a link)
  std::string link;     // kForeignLink: the link that was not followed
  uid_t linkOwner = 0;  // and its owner
  bool ok() const { return error == 0; }
};

ReplaceOutcome ReplaceFile(const FileCalls& calls, const std::string& nativePath,
                           const NewContent& content);

// What a kForeignLink refusal tells the user: the link and its owner, by name and number.
std::string RefusedLinkText(const ReplaceOutcome& outcome);

// COPY's copy, byte for byte, through ReplaceFile: a failed copy leaves what stood at to
// before, or (cut short in place) nothing; a file is never copied onto itself. Returns 0 or
// the errno of the failure.
int CopyFile(const FileCalls& calls, const std::string& from, const std::string& to);

}  // namespace bellwort
