// The part of libcups the spooler printer calls, loaded at its first use (see
// shared_library.h). The table is filled once per process and kept until it ends.
#pragma once

#include <cups/cups.h>

#include <string>

namespace bellwort {

inline constexpr char kCupsLibrary[] = "libcups.so.2";

// Only calls that take the printer's own connection are used: the destination calls
// (cupsGetNamedDest and the like) also ask the scheduler on libcups' default connection,
// whose waits are long, and a silent scheduler would hold the program there.
struct CupsLibrary {
  decltype(&::cupsSetServer) setServer;
  decltype(&::cupsServer) server;
  decltype(&::ippPort) port;
  decltype(&::cupsEncryption) encryption;
  decltype(&::httpConnect2) connect;
  decltype(&::httpSetTimeout) setTimeout;
  decltype(&::httpClose) close;
  decltype(&::httpAssembleURIf) assembleUri;
  decltype(&::cupsGetDefault2) getDefault;
  decltype(&::ippNewRequest) newRequest;
  decltype(&::ippAddString) addString;
  decltype(&::ippAddStrings) addStrings;
  decltype(&::cupsDoRequest) doRequest;
  decltype(&::ippFindAttribute) findAttribute;
  decltype(&::ippGetCount) getCount;
  decltype(&::ippGetInteger) getInteger;
  decltype(&::ippGetBoolean) getBoolean;
  decltype(&::ippGetString) getString;
  decltype(&::ippDelete) deleteIpp;
  decltype(&::cupsCreateJob) createJob;
  decltype(&::cupsStartDocument) startDocument;
  decltype(&::cupsWriteRequestData) writeRequestData;
  decltype(&::cupsFinishDocument) finishDocument;
  decltype(&::cupsCancelJob2) cancelJob;
  decltype(&::cupsUser) user;
  decltype(&::ippGetStatusCode) statusCode;
};

// The loaded library, or nullptr with why set to a message naming the library.
const CupsLibrary* LoadCups(std::string& why);

}  // namespace bellwort
