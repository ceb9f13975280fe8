// The answers made once per change: the tag follows the bytes, the gzip form unpacks to them,
// and the request headers that ask for a repeat or for gzip are read as HTTP means them.
#include "web/ready_answer.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace bellwort {
namespace {

// Unpacks in one call: inflate with Z_FINISH reports Z_STREAM_END only if the whole stream is
// there and its output fits, so a packed text here may unpack to 1 << 20 bytes at most. The window
// bits are zlib's largest, 15, plus 16, which makes it take a gzip header and trailer and refuse a
// bare zlib stream.
std::string Gunzip(const std::string& packed) {
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  std::string out(1 << 20, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  // The buffer was sized for the largest text, so it is cut to the bytes inflate really wrote
  // before it is compared.
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

TEST(ReadyAnswer, TheTagFollowsTheBytesAndTheGzipFormUnpacksToThem) {
  std::string body;
  for (int n = 0; n < 2000; ++n) body += "{\"node\":" + std::to_string(n) + "},";
  const ReadyAnswer answer(body);
  EXPECT_EQ(answer.body(), body);
  EXPECT_EQ(answer.entityTag(), ReadyAnswer(body).entityTag());
  EXPECT_NE(answer.entityTag(), ReadyAnswer(body + " ").entityTag());
  // The first byte changes but the length stays, so a tag made from the length alone would fail
  // here.
  EXPECT_NE(answer.entityTag(), ReadyAnswer("x" + body.substr(1)).entityTag());
  EXPECT_EQ(answer.entityTag().front(), '"');
  EXPECT_EQ(answer.entityTag().back(), '"');
  EXPECT_NE(answer.gzipEntityTag(), answer.entityTag());
  EXPECT_EQ(answer.gzipEntityTag(), ReadyAnswer(body).gzipEntityTag());
  EXPECT_EQ(answer.gzipEntityTag().back(), '"');
  // The body is 26890 bytes, so the packed form must stay under 6722.
  EXPECT_LT(answer.gzipped().size(), body.size() / 4);
  EXPECT_EQ(Gunzip(answer.gzipped()), body);
  EXPECT_EQ(&answer.gzipped(), &answer.gzipped());  // made once
  // Even an empty text packs to a complete gzip stream, or Gunzip would not see Z_STREAM_END.
  EXPECT_EQ(Gunzip(Gzip("")), "");
}

TEST(ReadyAnswer, IfNoneMatchNamesTheTagAlone) {
  const std::string tag = "\"abc-3\"";
  struct Case {
    const char* header;
    bool matches;
  };
  // A weak tag matches its strong form, and one match in a list is enough. The quotes belong to
  // the tag, so a bare abc-3 or one without its closing quote does not match.
  const Case cases[] = {
      {"\"abc-3\"", true},   {"W/\"abc-3\"", true}, {"\"x\", \"abc-3\"", true}, {"*", true},
      {" \"abc-3\" ", true}, {"", false},           {"\"abc-4\"", false},       {"abc-3", false},
      {"\"abc-3", false},    {"\"abc-33\"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesEntityTag(c.header, tag), c.matches) << c.header;
}

TEST(ReadyAnswer, AcceptEncodingTakesGzipUnlessItsWeightIsZero) {
  struct Case {
    const char* header;
    bool gzip;
  };
  // Codings are compared whole and without regard to case, so gzipped is not gzip. A weight of
  // 0.001 still accepts; only zero, however many decimals it has, refuses.
  const Case cases[] = {
      {"gzip", true},
      {"gzip, deflate, br", true},
      {"br;q=1.0, GZIP;q=0.5", true},
      {"x-gzip", true},
      {"*", true},
      {"gzip;q=0", false},
      {"gzip;q=0.000", false},
      {"gzip;q=0.001", true},
      {"deflate, br", false},
      {"", false},
      {"gzipped", false},
      {"identity", false},
  };
  for (const Case& c : cases) EXPECT_EQ(AcceptsGzip(c.header), c.gzip) << c.header;
}

}  // namespace
}  // namespace bellwort
