#include "platform/devices/cups_printer.h"

#include <sys/socket.h>

#include <chrono>
#include <csignal>
#include <span>
#include <vector>

#include "platform/codecs/cp437.h"
#include "platform/devices/printer_status.h"

namespace bellwort {

namespace {

using namespace printer_status;
using Clock = std::chrono::steady_clock;

// How long the server may stay silent in one exchange before the printer counts as not
// ready. Each answered step earns the server this much again.
constexpr auto kPatience = std::chrono::seconds(5);
constexpr int kConnectMilliseconds = 5000;
// How often a wait looks at the clock.
constexpr double kWaitSeconds = 0.5;

// A connection to the scheduler whose every wait ends at the deadline.
class Session {
 public:
  explicit Session(const CupsLibrary& cups) : cups_(cups) {
    renew();
    // The server is looked up afresh (CUPS_SERVER, client.conf) for every exchange, as a
    // CUPS command would, instead of the one libcups found first in this process.
    cups.setServer(nullptr);
    http_ = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1,
                         kConnectMilliseconds, nullptr);
    if (http_ != nullptr) cups.setTimeout(http_, kWaitSeconds, &Session::keepWaiting, this);
  }
  ~Session() {
    if (http_ != nullptr) cups_.close(http_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  http_t* http() const { return http_; }
  bool usable() const { return http_ != nullptr && !timedOut_; }
  bool timedOut() const { return timedOut_; }
  void renew() { deadline_ = Clock::now() + kPatience; }

 private:
  static int keepWaiting(http_t*, void* self) {
    auto* session = static_cast<Session*>(self);
    if (Clock::now() < session->deadline_) return 1;
    session->timedOut_ = true;
    return 0;
  }

  const CupsLibrary& cups_;
  http_t* http_ = nullptr;
  Clock::time_point deadline_;
  bool timedOut_ = false;
};

// A peer that goes away while a request is sent must fail the write, not end the program.
class PipeSignalIgnored {
 public:
  PipeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~PipeSignalIgnored() { ::sigaction(SIGPIPE, &previous_, nullptr); }
  PipeSignalIgnored(const PipeSignalIgnored&) = delete;
  PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

// What the scheduler says of one queue.
struct QueueState {
  bool found = false;
  int state = 0;  // 3 idle, 4 processing, 5 stopped
  bool accepting = false;
  std::string reasons;  // printer-state-reasons, joined by commas
};

// The queue's name: the one set, else the default destination (LPDEST, PRINTER, or the
// scheduler's own default); empty when there is none.
std::string QueueName(const CupsLibrary& cups, Session& session, const std::string& queue) {
  if (!queue.empty() || !session.usable()) return queue;
  const char* name = cups.getDefault(session.http());
  return name != nullptr && !session.timedOut() ? name : "";
}

QueueState AskQueue(const CupsLibrary& cups, Session& session, const std::string& name) {
  QueueState queue;
  if (name.empty() || !session.usable()) return queue;
  char uri[1024];
  cups.assembleUri(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups.port(),
                   "/printers/%s", name.c_str());
  ipp_t* request = cups.newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const kWanted[] = {"printer-state", "printer-is-accepting-jobs",
                                        "printer-state-reasons"};
  cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                  kWanted);
  ipp_t* response = cups.doRequest(session.http(), request, "/");
  if (response == nullptr) return queue;
  if (!session.timedOut()) {
    ipp_attribute_t* state = cups.findAttribute(response, "printer-state", IPP_TAG_ENUM);
    queue.found = state != nullptr;
    if (state != nullptr) queue.state = cups.getInteger(state, 0);
    if (ipp_attribute_t* accepting =
            cups.findAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN)) {
      queue.accepting = cups.getBoolean(accepting, 0) != 0;
    }
    if (ipp_attribute_t* reasons =
            cups.findAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD)) {
      for (int i = 0; i < cups.getCount(reasons); ++i) {
        const char* reason = cups.getString(reasons, i, nullptr);
        queue.reasons += std::string(i > 0 ? "," : "") + (reason != nullptr ? reason : "");
      }
    }
  }
  cups.deleteIpp(response);
  return queue;
}

// The BIOS byte of a queue: ready while idle or processing, accepting jobs and with no
// reason that keeps it from printing; a paused (stopped) queue is off line.
std::uint8_t QueueStatus(const QueueState& queue) {
  if (!queue.found) return kNoPrinter;
  const std::string& why = queue.reasons;
  if (why.find("media-empty") != std::string::npos ||
      why.find("media-needed") != std::string::npos) {
    return kPaperOut;
  }
  if (queue.state == IPP_PSTATE_STOPPED || !queue.accepting ||
      why.find("-error") != std::string::npos || why.find("offline") != std::string::npos ||
      why.find("paused") != std::string::npos) {
    return kNoPrinter;
  }
  if (queue.state != IPP_PSTATE_IDLE && queue.state != IPP_PSTATE_PROCESSING) return kBusy;
  return kReady;
}

// Job names are UTF-8 text; a name from a data file is shown as the screen shows it.
std::string JobNameText(std::string_view name) {
  std::string text;
  for (const char c : name) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == 0) break;
    if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      text += Cp437GlyphUtf8(byte);
    }
  }
  return text.empty() ? "Bellwort" : text;
}

class CupsPrinter : public Printer {
 public:
  CupsPrinter(const CupsLibrary& cups, std::string queue) : cups_(cups), queue_(std::move(queue)) {}
  ~CupsPrinter() override { abandonJob(); }

  std::uint8_t status() override {
    PipeSignalIgnored quiet;
    Session session(cups_);
    const std::string name = QueueName(cups_, session, queue_);
    cancelLeftovers(session, name);
    return QueueStatus(AskQueue(cups_, session, name));
  }

  void beginJob(std::string_view name) override {
    abandonJob();
    jobName_ = JobNameText(name);
  }

  int write(std::span<const std::uint8_t> bytes) override {
    PipeSignalIgnored quiet;
    if (!job_) {
      const int error = startJob();
      if (error != 0) return error;
    }
    job_->session->renew();
    // A write that timed out can still report success (the bytes stay in libcups' buffer),
    // so the session's own account of the silence decides too.
    if (cups_.writeRequestData(job_->session->http(), reinterpret_cast<const char*>(bytes.data()),
                               bytes.size()) != HTTP_STATUS_CONTINUE ||
        job_->session->timedOut()) {
      failJob();
      return kWriteFault;
    }
    return 0;
  }

  int endJob() override {
    if (!job_) return 0;
    PipeSignalIgnored quiet;
    job_->session->renew();
    const ipp_status_t result = cups_.finishDocument(job_->session->http(), job_->queue.c_str());
    // Only a document the scheduler has taken whole, and said so, is let go to the printer.
    if (result > IPP_STATUS_OK_EVENTS_COMPLETE || job_->session->timedOut() || !releaseJob()) {
      failJob();
      return kWriteFault;
    }
    job_.reset();
    return 0;
  }

  void abandonJob() override {
    if (!job_) return;
    PipeSignalIgnored quiet;
    failJob();
  }

 private:
  struct Job {
    std::unique_ptr<Session> session;
    std::string queue;
    int id = 0;
  };
  struct Leftover {
    std::string queue;
    int id;
  };

  int startJob() {
    auto session = std::make_unique<Session>(cups_);
    const std::string name = QueueName(cups_, *session, queue_);
    cancelLeftovers(*session, name);
    // The state is asked before every printout, also one that tests none itself, so a paused
    // queue never takes a job silently.
    const std::uint8_t state = QueueStatus(AskQueue(cups_, *session, name));
    if (state != kReady) return ErrorForStatus(state);
    // Held until its last byte is in: a job the scheduler got only part of, or whose end it
    // never confirmed, is never printed, whatever becomes of this connection.
    static char holdName[] = "job-hold-until";
    static char holdValue[] = "indefinite";
    cups_option_t hold{holdName, holdValue};
    const int id = cups_.createJob(session->http(), name.c_str(), jobName_.c_str(), 1, &hold);
    job_ = std::make_unique<Job>(Job{std::move(session), name, id});
    if (id <= 0 || job_->session->timedOut() ||
        cups_.startDocument(job_->session->http(), name.c_str(), id, jobName_.c_str(),
                            CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
      failJob();
      return kNotReady;
    }
    return 0;
  }

  // Lets the held job print: true once the scheduler says it has.
  bool releaseJob() {
    Session& session = *job_->session;
    session.renew();
    char uri[1024];
    cups_.assembleUri(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                      cups_.port(), "/jobs/%d", job_->id);
    ipp_t* request = cups_.newRequest(IPP_OP_RELEASE_JOB);
    cups_.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    cups_.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                    cups_.user());
    ipp_t* response = cups_.doRequest(session.http(), request, "/jobs/");
    const bool released = response != nullptr && !session.timedOut() &&
                          cups_.statusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (response != nullptr) cups_.deleteIpp(response);
    return released;
  }

  // The job the server did not take whole is cancelled, so none is left half-submitted
  // in the queue. A server that cannot be asked now is asked at the next contact.
  void failJob() {
    const Leftover leftover{job_->queue, job_->id};
    const bool silent = job_->session->timedOut();
    job_.reset();
    if (leftover.id > 0) leftovers_.push_back(leftover);
    if (silent) return;
    Session session(cups_);
    cancelLeftovers(session, leftover.queue);
  }

  void cancelLeftovers(Session& session, const std::string& current) {
    std::vector<Leftover> kept;
    for (const Leftover& leftover : leftovers_) {
      if (!session.usable() || (leftover.queue != current && !current.empty())) {
        kept.push_back(leftover);
        continue;
      }
      const ipp_status_t result =
          cups_.cancelJob(session.http(), leftover.queue.c_str(), leftover.id, 0);
      const bool unreachable = session.timedOut() ||
                               result == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
                               result == IPP_STATUS_ERROR_INTERNAL;
      if (unreachable) kept.push_back(leftover);
    }
    leftovers_ = std::move(kept);
  }

  const CupsLibrary& cups_;
  std::string queue_;
  std::string jobName_ = "Bellwort";
  std::unique_ptr<Job> job_;
  std::vector<Leftover> leftovers_;  // jobs to cancel at the next contact
};

}  // namespace

std::unique_ptr<Printer> MakeCupsPrinter(const CupsLibrary& cups, std::string queue) {
  return std::make_unique<CupsPrinter>(cups, std::move(queue));
}

bool HasDefaultCupsDestination(const CupsLibrary& cups) {
  PipeSignalIgnored quiet;
  Session session(cups);
  return AskQueue(cups, session, QueueName(cups, session, "")).found;
}

}  // namespace bellwort
