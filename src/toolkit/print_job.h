// One printout sent to the platform's printer line by line: every line goes out ended by
// CR LF, a line the printer refuses is a run-time failure, and the printer's job ends however
// the printout ends, so a spooler never holds half of one.
#pragma once

#include <string>

#include "platform/services.h"

namespace bellwort {

class PrintJob {
 public:
  // failure is the text of the RuntimeFailure thrown when the printer refuses a line.
  PrintJob(Printer& printer, std::string failure);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  void line(const std::string& text);

 private:
  Printer& printer_;
  std::string failure_;
};

}  // namespace bellwort
