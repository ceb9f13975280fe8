// The access token of a web view that listens beyond this machine: read from a file that only
// its owner may read, compared in constant time, and found in a request as a bearer header,
// a cookie or the login form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bellwort {

inline constexpr const char* kTokenCookie = "bellwort_token";
inline constexpr std::size_t kShortestToken = 16;

struct TokenFile {
  std::string token;  // empty when error is set
  std::string error;  // why the file is refused
};

// The first line of the file, without its line end. Refused unless the file is a regular file
// of the user running the program that no one else may read or write, and the token has at
// least 16 characters, each a letter, a digit or one of - . _ ~ + / =.
TokenFile ReadTokenFile(const std::string& path);

// Whether two texts are equal, taking the same time wherever they differ.
bool SameToken(std::string_view given, std::string_view expected);

// The token of an "Authorization: Bearer TOKEN" header value, if it is one.
std::optional<std::string> BearerToken(std::string_view authorization);

// The value of one cookie in a Cookie header value.
std::optional<std::string> CookieValue(std::string_view cookies, std::string_view name);

// One field of an application/x-www-form-urlencoded body, decoded.
std::optional<std::string> FormField(std::string_view body, std::string_view name);

}  // namespace bellwort
