/*
 * Turns a body into an answer whose tags are computed at once and whose gzip form waits until it
 * is asked for, and reads If-None-Match and Accept-Encoding values. The tags depend on nothing but
 * the bytes, so equal bodies match even across restarts. MatchesEntityTag and AcceptsGzip walk
 * their comma lists in one pass, cutting each item off the front.
 */
#include "web/ready_answer.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace bellwort {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// An empty body gives "cbf29ce484222325-0", quotes included.
std::string TagOf(std::string_view body) {
  // FNV-1a of the bytes with their length: the same bytes give the same tag in every run.
  std::uint64_t hash = 14695981039346656037ULL;
  for (char c : body) {
    // Without the cast a signed char above 0x7F would sign-extend and change the upper bits of the
    // hash too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string tag = "\"";
  // From the top four bits down, 16 digits every time, so leading zeros stay.
  for (int shift = 60; shift >= 0; shift -= 4) tag += kHex[(hash >> shift) & 0xF];
  return tag + '-' + std::to_string(body.size()) + '"';
}

}  // namespace

// The initialisers run in the order the members are declared: body_ first, then the tag made from
// it, then the gzip tag, which drops the closing quote and ends in -gzip and a new quote.
ReadyAnswer::ReadyAnswer(std::string body)
    : body_(std::move(body)),
      entityTag_(TagOf(body_)),
      gzipEntityTag_(entityTag_.substr(0, entityTag_.size() - 1) + "-gzip\"") {}

const std::string& ReadyAnswer::gzipped() const {
  if (!gzipped_) gzipped_ = Gzip(body_);
  return *gzipped_;
}

std::string Gzip(std::string_view bytes) {
  z_stream stream{};
  // 15 + 16: a gzip header and trailer around the deflate stream.
  if (deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("cannot start gzip");
  }
  // deflateBound needs the stream set up already, and room for the worst case lets the single
  // Z_FINISH call below reach the end.
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  // Freed before result is looked at, so the throw below leaves no zlib state behind.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("gzip failed");
  return out;
}

bool MatchesEntityTag(std::string_view ifNoneMatch, std::string_view entityTag) {
  if (Trimmed(ifNoneMatch) == "*") return true;
  while (!ifNoneMatch.empty()) {
    const std::size_t comma = ifNoneMatch.find(',');
    std::string_view tag = Trimmed(ifNoneMatch.substr(0, comma));
    ifNoneMatch =
        comma == std::string_view::npos ? std::string_view{} : ifNoneMatch.substr(comma + 1);
    // Weakness is ignored: W/"ab-2" matches "ab-2".
    if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
    if (tag == entityTag) return true;
  }
  return false;
}

bool AcceptsGzip(std::string_view acceptEncoding) {
  while (!acceptEncoding.empty()) {
    const std::size_t comma = acceptEncoding.find(',');
    std::string_view item = acceptEncoding.substr(0, comma);
    acceptEncoding =
        comma == std::string_view::npos ? std::string_view{} : acceptEncoding.substr(comma + 1);
    const std::size_t semicolon = item.find(';');
    const std::string_view coding = Trimmed(item.substr(0, semicolon));
    if (!SameWord(coding, "gzip") && !SameWord(coding, "x-gzip") && coding != "*") continue;
    if (semicolon == std::string_view::npos) return true;
    std::string_view parameter = Trimmed(item.substr(semicolon + 1));
    // A parameter that is not a weight does not refuse the coding.
    if (parameter.size() < 2 || Lower(parameter[0]) != 'q' || parameter[1] != '=') return true;
    parameter.remove_prefix(2);
    // q=0, q=0.0, q=0.000 refuse; any other weight takes it.
    bool zero = !parameter.empty() && parameter[0] == '0';
    for (char c : parameter.substr(1)) zero = zero && (c == '.' || c == '0');
    return !zero;
  }
  return false;
}

}  // namespace bellwort
