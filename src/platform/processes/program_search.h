// Finding a program as execvp(3) does: a name with a slash is a path, any other name is looked
// up in each directory of PATH in turn (an empty entry is the current directory; no PATH at
// all is /usr/bin:/bin), and only a regular file we may execute counts. Every program this
// system starts by name is found here.
#pragma once

#include <string>
#include <vector>

namespace bellwort {

// A regular file this process may execute.
bool IsExecutableFile(const std::string& path);

// The directories of a PATH value, in order; an empty entry becomes ".". A null value is the
// search path execvp uses without one.
std::vector<std::string> PathDirectories(const char* path);

// The program that running name would start: name itself when it holds a slash (whether or
// not it can run), else its first match on $PATH; "" when nothing runnable is found.
std::string FindProgram(const std::string& name);

// The program of $PATH whose name equals word ignoring case, when no program has the exact
// name (which the shell finds itself); else "". A word with a slash is never looked up.
std::string FindOnPathIgnoringCase(const std::string& word);

}  // namespace bellwort
