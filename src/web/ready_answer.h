// An answer made once per change of the board and served to every request until the next:
// its bytes, its entity tag, and its gzip form, made on the first request that asks for it.
// The checks of a request's If-None-Match and Accept-Encoding headers go with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bellwort {

class ReadyAnswer {
 public:
  explicit ReadyAnswer(std::string body);

  const std::string& body() const { return body_; }
  // A strong entity tag of the bytes, quotes included; the gzip form has a tag of its own,
  // as a strong tag names one representation.
  const std::string& entityTag() const { return entityTag_; }
  const std::string& gzipEntityTag() const { return gzipEntityTag_; }
  // The bytes in gzip, made at the first call.
  const std::string& gzipped() const;

 private:
  std::string body_;
  std::string entityTag_;
  std::string gzipEntityTag_;
  mutable std::optional<std::string> gzipped_;
};

// The bytes as one gzip member (RFC 1952).
std::string Gzip(std::string_view bytes);

// Whether an If-None-Match header value names the tag ("*", a list, weak tags compared by
// their value as RFC 9110 asks for this header).
bool MatchesEntityTag(std::string_view ifNoneMatch, std::string_view entityTag);

// Whether an Accept-Encoding header value takes gzip (q=0 refuses it).
bool AcceptsGzip(std::string_view acceptEncoding);

}  // namespace bellwort
