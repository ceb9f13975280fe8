// PCBoard's users file and its PCBNDX name index, read for the user statistics screen and
// printout. Both are the board's files: the monitor opens them shared, reads them and never
// writes a record. A failure to open or read them throws RuntimeFailure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/configuration.h"
#include "monitor/users/user_record.h"
#include "platform/services/platform.h"
#include "toolkit/record_file.h"

namespace bellwort {

// Records are addressed by a signed 16-bit number, so no more than this many are shown.
inline constexpr std::int16_t kMaxUserRecords = 32767;
inline constexpr std::size_t kIndexRecordSize = 27;

// The users file of configuration line 5, open while one record is shown.
class UsersFile {
 public:
  // Opens the file (creating a missing one empty).
  UsersFile(Platform& platform, std::string_view dosName);
  const RecordFile& records() const { return file_; }

 private:
  RecordFile file_;
};

// Record count of the users file now, halves to even, at most kMaxUserRecords.
std::int16_t CountUserRecords(const UsersFile& users);

// Record n of the users file. A record beyond the record count (a stale index entry, record 1
// of an empty file) is never read from the file: it comes back as the blank record.
UserRecord ReadUserRecord(const UsersFile& users, std::int64_t n);

// The index file for a name: index directory + "PCBNDX." + the first character in capitals.
// Empty when the name is empty or its first character cannot be part of a file name here.
std::string IndexFileName(std::string_view indexDirectory, std::string_view name);

// The record number of the first index entry, in file order, whose name (leading blanks
// removed) begins with the search name as MatchPrefix compares it; nothing when none does.
// An empty search name gives 0 without opening a file. A name whose first character cannot
// be part of a file name is not found.
std::optional<std::int16_t> LookUpUser(Platform& platform, const Configuration& config,
                                       std::string_view searchName);

}  // namespace bellwort
