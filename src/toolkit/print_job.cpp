// One printout sent to the platform's printer line by line.
#include "toolkit/print_job.h"

#include <cstdint>
#include <span>
#include <utility>

#include "toolkit/failure.h"

namespace bellwort {

// The printout is open from here on, so leaving the scope without finish() makes the destructor
// abandon it.
PrintJob::PrintJob(Printer& printer, std::string_view name, std::string failure)
    : printer_(printer), failure_(std::move(failure)) {
  printer_.beginJob(name);
}

PrintJob::~PrintJob() {
  if (open_) printer_.abandonJob();
}

void PrintJob::line(const std::string& text) {
  const std::string bytes = text + "\r\n";
  const int error = printer_.write(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (error != 0) {
    // Cleared before the throw, so the destructor does not abandon the same printout a second
    // time.
    open_ = false;
    printer_.abandonJob();
    throw RuntimeFailure(error, failure_);
  }
  ++linesSent_;
}

void PrintJob::finish() {
  // Cleared before endJob, so a refused end throws without the destructor abandoning the printout
  // too.
  open_ = false;
  const int error = printer_.endJob();
  if (error != 0) throw RuntimeFailure(error, failure_);
}

}  // namespace bellwort
