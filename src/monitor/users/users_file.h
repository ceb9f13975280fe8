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

// Records are addressed by the index's unsigned 16-bit record number, so no more than this
// many are shown.
inline constexpr int kMaxUserRecords = 65535;
inline constexpr std::size_t kIndexRecordSize = 27;

// The users file of configuration line 5, open while one record is shown.
class UsersFile {
 public:
  // Opens the file for reading; a missing one reads as an empty file and is not made.
  UsersFile(Platform& platform, std::string_view dosName);
  const RecordFile& records() const { return file_; }

 private:
  RecordFile file_;
};

// Record count of the users file now, halves to even, at most kMaxUserRecords.
int CountUserRecords(const UsersFile& users);

// Record n of the users file. A record beyond the record count (a stale index entry, record 1
// of an empty file) is never read from the file: it comes back as the blank record.
UserRecord ReadUserRecord(const UsersFile& users, std::int64_t n);

// The index file for a name: index directory + "PCBNDX." + the first character in capitals.
// PCBoard keeps exactly 26 index files, so a name whose first character sorts before "A" is
// filed in PCBNDX.A and one whose first character sorts after "Z" in PCBNDX.Z. Empty when the
// name is empty.
std::string IndexFileName(std::string_view indexDirectory, std::string_view name);

// The record number of the first index entry, in file order, whose name (leading blanks
// removed) begins with the search name as MatchPrefix compares it; nothing when none does.
// The record number is PCBoard's unsigned 16-bit word (0 to 65,535). An empty search name
// gives 0 without opening a file; a missing index file finds nothing.
std::optional<std::uint16_t> LookUpUser(Platform& platform, const Configuration& config,
                                        std::string_view searchName);

}  // namespace bellwort
