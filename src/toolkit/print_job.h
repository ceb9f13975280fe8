// One printout sent to the platform's printer line by line: every line goes out ended by
// CR LF, a line the printer refuses is a run-time failure, and so is a printout that the
// printer does not take whole when it ends. A printout given up before its end is abandoned,
// so a spooler never holds half of one.
#pragma once

#include <string>
#include <string_view>

#include "platform/services/services.h"

namespace bellwort {

class PrintJob {
 public:
  // name names the printout (a spooler's job); failure is the text of the RuntimeFailure
  // thrown when the printer refuses a line or the printout.
  PrintJob(Printer& printer, std::string_view name, std::string failure);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  void line(const std::string& text);
  // Ends the printout; the printer's refusal of it is a run-time failure.
  void finish();
  // Lines the printer has taken so far.
  int linesSent() const { return linesSent_; }

 private:
  Printer& printer_;
  std::string failure_;
  int linesSent_ = 0;
  bool open_ = true;
};

}  // namespace bellwort
