// Parameters typed on a launcher screen, made ready for the command line: upper case where
// the utility wants it, blanks cut at both ends, and every word that the command processor's
// shell would read as more than a parameter (a ";" ending the command, a ">" redirecting it,
// a "$(" running another) quoted, so that what the sysop types only ever reaches the
// utility being launched. Plain words, the usual case, stay exactly as typed.
#pragma once

#include <string>
#include <string_view>

namespace bellwort {

// The entry without blanks at either end.
std::string TrimBlanks(std::string_view entry);

// The entry with each blank-separated word that holds anything but letters, digits and
// / . _ - + : = , @ % put in single quotes; the blanks between words are kept as typed.
std::string QuoteTypedParameters(std::string_view entry);

}  // namespace bellwort
