#include "monitor/users/user_printout.h"

#include <vector>

#include "platform/codecs/blanks.h"
#include "toolkit/basic_rules.h"
#include "toolkit/dos_file.h"
#include "toolkit/failure.h"
#include "toolkit/print_job.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

struct PrintedField {
  const char* label;  // 18 characters, ending in the colon
  UserField field;
};

// The printout's order, which is not the screen's: the name heads the page, comments last.
constexpr PrintedField kPrintedFields[] = {
    {"City             :", UserField::kCity},
    {"Business Phone   :", UserField::kBusinessPhone},
    {"Home Phone       :", UserField::kHomePhone},
    {"Password         :", UserField::kPassword},
    {"Security         :", UserField::kSecurity},
    {"Expert           :", UserField::kExpert},
    {"Protocol         :", UserField::kProtocol},
    {"Page length      :", UserField::kPageLen},
    {"Reg Ex Date      :", UserField::kRegExDate},
    {"Expired Sec      :", UserField::kExpiredSec},
    {"Last In          :", UserField::kLastIn},
    {"Delete User      :", UserField::kDeleteUser},
    {"Last DIR Listing :", UserField::kLastDirListing},
    {"Last Date On     :", UserField::kLastDateOn},
    {"Last Time On     :", UserField::kLastTimeOn},
    {"Elapsed Time On  :", UserField::kElapsedTimeOn},
    {"Number Times On  :", UserField::kNumberTimesOn},
    {"Number Uploads   :", UserField::kNumberUploads},
    {"Number Downloads :", UserField::kNumberDownloads},
    {"Daily Download   :", UserField::kDailyDownload},
    {"Total Upload     :", UserField::kTotalUpload},
    {"Total Download   :", UserField::kTotalDownload},
    {"Comment 1        :", UserField::kComment1},
    {"Comment 2        :", UserField::kComment2},
};

// A field's text as the paper gets it. As on the screen, a zero byte ends the text; other
// control bytes in the users file go out as blanks, so that nothing stored in a record can
// act as a printer command (the printout holds no control code but its line ends).
std::string PaperText(std::string_view text) {
  std::string out(text.substr(0, std::min(text.find('\0'), text.size())));
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = ' ';
  }
  return out;
}

}  // namespace

std::string RecordLineText(int current, int count) {
  return "Record " + NumberWithBlank(current) + " of" + NumberWithBlank(count);
}

std::vector<std::string> UserPrintoutLines(const UserRecord& record, int current, int count) {
  std::vector<std::string> lines;
  const auto add = [&lines](std::string text) {
    lines.push_back(std::move(text));
    lines.emplace_back();
  };
  // The name loses its leading blanks only; its trailing blanks go out as stored.
  add("User statistics for " +
      std::string(TrimBlanks(PaperText(record.name()), BlankEnds::kLeading)));
  add(RecordLineText(current, count));
  for (const PrintedField& printed : kPrintedFields) {
    add(printed.label + PaperText(FormatUserField(record, printed.field)));
  }
  return lines;
}

void PrintUserStatistics(Platform& platform, const UserRecord& record, int current, int count) {
  VideoMemory& video = platform.video();
  DrawFullWidthFrame(video, 5);
  PrintCentred(video, "[ User Printing Routine ]", 1, attr::kTitle);
  const auto notReady = [&] {
    PrintAt(video, "Printer Is Either Offline Or Not On.", 0, 3, 2, attr::kBody);
    PrintCentred(video, "[ Press Any Key To Continue ]", 5, attr::kTitle);
    platform.waitKey();
  };
  if (PrinterReady(platform, 0) == 0) {
    notReady();
    return;
  }
  platform.present();  // the box stays up while a slow printer takes the lines
  const std::vector<std::string> lines = UserPrintoutLines(record, current, count);
  PrintJob job(platform.printer(), UserJobName(record), "the printer failed during the printout");
  bool allSent = false;
  try {
    for (const std::string& line : lines) job.line(line);
    allSent = true;
    job.finish();
  } catch (const RuntimeFailure&) {
    // A printer that refuses the first line, or a spooler that refuses the whole printout at
    // its end, has printed nothing: it was not ready after all, and says so. A printer that
    // fails part way through is a run-time failure.
    if (!allSent && job.linesSent() > 0) throw;
    notReady();
  }
}

std::string UserJobName(const UserRecord& record) {
  return "Bellwort User " + std::string(TrimBlanks(PaperText(record.name())));
}

}  // namespace bellwort
