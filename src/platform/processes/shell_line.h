// A DOS command line made into a line for /bin/sh, the default command processor: the first
// word found on PATH without regard to case, as DOS finds its programs; every word the sysop
// typed that the shell would read as more than a parameter (a ";" ending the command, a ">"
// redirecting it, a "$(" running another) quoted, so that what was typed only ever reaches
// the program being started; and backslashes kept as the path separators they are in DOS.
#pragma once

#include <string>
#include <string_view>

#include "platform/codecs/command_line.h"

namespace bellwort {

// The whole line for a POSIX shell's -c.
std::string DefaultShellLine(const CommandLine& line);

// A word as the shell reads it back: as it stands when it holds nothing but letters, digits
// and / . _ - + : = , @ %, else in single quotes, a quote of its own closed around and put in
// double quotes (so no backslash stands outside quotes, where KeepBackslashes would double it).
std::string ShellQuoted(std::string_view word);

// Typed text with each blank-separated word ShellQuoted; the blanks between words are kept
// as typed.
std::string QuoteTypedWords(std::string_view typed);

// Backslashes outside single quotes doubled, so that the shell hands them on as they are.
std::string KeepBackslashes(std::string_view line);

}  // namespace bellwort
