/*
 * Loads an access token from a file and finds the token a request carries, in an authorization
 * header, a cookie or a form field. ReadTokenFile reports through its result: either error is set
 * or token holds a checked value. The three extractors return nullopt when they find nothing and
 * do not judge what they return; SameToken makes that comparison. They work on views of the
 * request text and copy only the value they hand back.
 */
#include "web/access_token.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/unique_fd.h"

namespace bellwort {

namespace {

bool TokenCharacter(char c) {
  // strchr finds a NUL byte too, as the string's own end: it is looked for only among the
  // characters of the list.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         (c != '\0' && std::strchr("-._~+/=", c) != nullptr);
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Returns -1 for anything but a hex digit, which FormDecode uses to recognise an escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes in one pass: "a%2Bb+c" becomes "a+b c". An incomplete or malformed escape such as "%4"
// at the end or "%zz" is kept as it stands.
std::string FormDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

TokenFile ReadTokenFile(const std::string& path) {
  TokenFile result;
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, and
  // O_NONBLOCK keeps a FIFO from holding the program up before its type is checked.
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  const int fd = file.get();
  if (!file) {
    result.error = "cannot open the token file " + path + ": " + std::strerror(errno);
    return result;
  }
  struct stat info {};
  std::string text;
  // The checks use the open descriptor, not the path, so they concern the very file that is read
  // below.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.error = "the token file " + path + " is not a regular file";
  } else if (info.st_uid != ::geteuid()) {
    result.error = "the token file " + path + " belongs to another user";
  } else if ((info.st_mode & 077) != 0) {
    result.error = "the token file " + path +
                   " may be read or written by others; make it readable by its owner only "
                   "(chmod 600 " +
                   path + ")";
  } else {
    char buffer[1024];
    ssize_t got = 0;
    // Reading stops once at least 4096 bytes are held, which bounds the memory a large file can
    // take.
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < 4096) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    if (got < 0) result.error = "cannot read the token file " + path + ": " + std::strerror(errno);
  }
  if (!result.error.empty()) return result;
  std::string_view line(text);
  // Only the first line counts. Without a line feed, find returns npos and substr keeps the whole
  // text.
  line = line.substr(0, line.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  line = TrimSpaces(line);
  // An empty file or a blank first line ends here too.
  if (line.size() < kShortestToken) {
    result.error = "the token in " + path + " is shorter than 16 characters";
    return result;
  }
  for (char c : line) {
    if (!TokenCharacter(c)) {
      result.error = "the token in " + path +
                     " may hold only letters, digits and - . _ ~ + / = (try: openssl rand "
                     "-base64 32)";
      return result;
    }
  }
  result.token = std::string(line);
  return result;
}

bool SameToken(std::string_view given, std::string_view expected) {
  // Every byte of the expected token is looked at whatever the given one holds, so the time
  // taken tells nothing about how much of it was right.
  unsigned difference = given.size() == expected.size() ? 0u : 1u;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // A given token that is too short is padded with zeros, so the loop runs its full length
    // without reading past the end.
    const auto a = static_cast<unsigned char>(i < given.size() ? given[i] : 0);
    // Differences are gathered with OR, so a later matching byte cannot clear an earlier mismatch.
    difference |= a ^ static_cast<unsigned char>(expected[i]);
  }
  return difference == 0;
}

std::optional<std::string> BearerToken(std::string_view authorization) {
  authorization = TrimSpaces(authorization);
  constexpr std::string_view kScheme = "bearer ";
  // After trimming, a bare "Bearer" is too short to pass, so a value returned from here is never
  // empty.
  if (authorization.size() <= kScheme.size()) return std::nullopt;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    const char c = authorization[i];
    // Only the scheme is compared without regard to case; the token keeps its own.
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kScheme[i]) {
      return std::nullopt;
    }
  }
  return std::string(TrimSpaces(authorization.substr(kScheme.size())));
}

// The first pair with the name wins, and names are compared by exact case. The split is at the
// first equals sign, so a value such as "abc==" keeps its padding.
std::optional<std::string> CookieValue(std::string_view cookies, std::string_view name) {
  while (!cookies.empty()) {
    const std::size_t end = cookies.find(';');
    std::string_view pair = TrimSpaces(cookies.substr(0, end));
    // The rest is moved on before the pair is examined, so each continue below still makes
    // progress.
    cookies = end == std::string_view::npos ? std::string_view{} : cookies.substr(end + 1);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) continue;
    if (TrimSpaces(pair.substr(0, equals)) != name) continue;
    std::string_view value = TrimSpaces(pair.substr(equals + 1));
    // The size check keeps a lone quote from being taken for both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return std::nullopt;
}

std::optional<std::string> FormField(std::string_view body, std::string_view name) {
  while (!body.empty()) {
    const std::size_t end = body.find('&');
    // Pairs are split before decoding, so an escaped separator stays part of its value:
    // "a=1&t=x%26y" gives "x&y" for t.
    const std::string_view pair = body.substr(0, end);
    body = end == std::string_view::npos ? std::string_view{} : body.substr(end + 1);
    const std::size_t equals = pair.find('=');
    const std::string key = FormDecode(pair.substr(0, equals));
    if (key != name) continue;
    // A field without an equals sign is present but empty, which differs from the nullopt for a
    // field that is not there.
    return equals == std::string_view::npos ? std::string() : FormDecode(pair.substr(equals + 1));
  }
  return std::nullopt;
}

}  // namespace bellwort
