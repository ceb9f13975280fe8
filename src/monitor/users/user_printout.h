// The printout of the record on the user statistics screen: one field to a line, each line
// followed by an empty one, 52 lines of plain text with no page control.
#pragma once

#include <string>
#include <vector>

#include "monitor/users/user_record.h"
#include "platform/services/platform.h"

namespace bellwort {

// "Record  5 of 120": both numbers with one leading blank when not negative.
std::string RecordLineText(int current, int count);

// The 52 lines of the printout, without their line ends.
std::vector<std::string> UserPrintoutLines(const UserRecord& record, int current, int count);

// The printout's job name: "Bellwort User " and the name as printed, without its blanks.
std::string UserJobName(const UserRecord& record);

// Draws the printing box over the top of the screen and prints the record when the printer is
// ready; otherwise, or when the printer takes none of the printout (its first line or, for a
// spooler, the whole job refused), says so and waits for a key. A printer that fails part way
// through is a run-time failure (RuntimeFailure).
void PrintUserStatistics(Platform& platform, const UserRecord& record, int current, int count);

}  // namespace bellwort
