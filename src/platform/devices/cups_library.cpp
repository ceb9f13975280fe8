/*
 * Opens libcups and resolves its functions into one table on the first LoadCups call, then gives
 * later callers that same table. The work happens in the constructor of a function-local static,
 * so threads that race on the first call wait for a single load. The table is handed out only when
 * every symbol was bound.
 */
#include "platform/devices/cups_library.h"

#include "platform/devices/shared_library.h"

namespace bellwort {

namespace {

struct LoadedCups {
  SharedLibrary library{kCupsLibrary};
  CupsLibrary table{};
  bool complete = false;

  LoadedCups() {
    CupsLibrary& t = table;
    SharedLibrary& l = library;
    // The chain stops at the first name that fails to bind, leaving the later pointers null. A
    // member added to CupsLibrary needs its bind here, or it stays null while complete is true.
    complete =
        l.loaded() && l.bind(t.setServer, "cupsSetServer") && l.bind(t.server, "cupsServer") &&
        l.bind(t.port, "ippPort") && l.bind(t.encryption, "cupsEncryption") &&
        l.bind(t.connect, "httpConnect2") && l.bind(t.setTimeout, "httpSetTimeout") &&
        l.bind(t.close, "httpClose") && l.bind(t.assembleUri, "httpAssembleURIf") &&
        l.bind(t.getDefault, "cupsGetDefault2") && l.bind(t.newRequest, "ippNewRequest") &&
        l.bind(t.addString, "ippAddString") && l.bind(t.addStrings, "ippAddStrings") &&
        l.bind(t.doRequest, "cupsDoRequest") && l.bind(t.findAttribute, "ippFindAttribute") &&
        l.bind(t.getCount, "ippGetCount") && l.bind(t.getInteger, "ippGetInteger") &&
        l.bind(t.getBoolean, "ippGetBoolean") && l.bind(t.getString, "ippGetString") &&
        l.bind(t.deleteIpp, "ippDelete") && l.bind(t.createJob, "cupsCreateJob") &&
        l.bind(t.startDocument, "cupsStartDocument") &&
        l.bind(t.writeRequestData, "cupsWriteRequestData") &&
        l.bind(t.finishDocument, "cupsFinishDocument") && l.bind(t.cancelJob, "cupsCancelJob2") &&
        l.bind(t.user, "cupsUser") && l.bind(t.statusCode, "ippGetStatusCode");
  }
};

}  // namespace

const CupsLibrary* LoadCups(std::string& why) {
  // Loaded once: a library that failed to load is not looked for again in this run.
  static const LoadedCups loaded;
  // Points into the static, so callers must not free it; why is left untouched.
  if (loaded.complete) return &loaded.table;
  why = std::string("CUPS printing needs ") + kCupsLibrary +
        " (Debian package libcups2): " + loaded.library.error();
  return nullptr;
}

}  // namespace bellwort
