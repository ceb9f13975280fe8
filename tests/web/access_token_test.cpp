// The access token: which token files are taken, and how a request brings the token.
#include "web/access_token.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace bellwort {
namespace {

// Gives each test a new folder of its own and removes it afterwards with whatever token files and
// links were put in it.
class TokenFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array rather than a pointer to the literal, as mkdtemp writes the folder's name over the
    // X's in place.
    char pattern[] = "/tmp/bellwort-token-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The stream is a temporary, closed at the end of its statement, so the bytes are in the file
  // before the mode is set. chmod, unlike a mode given at creation, is not cut down by the umask.
  std::string write(const std::string& name, const std::string& bytes, mode_t mode) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(TokenFileTest, TakesTheFirstLineOfAFileOnlyItsOwnerMayRead) {
  struct Case {
    std::string bytes;
    mode_t mode;
    std::string token;   // empty: refused
    std::string reason;  // a part of the message
  };
  const std::string good = "k3Jq9-xY_2.Lm~8+/vT=";
  // Only the first line counts, with blanks around it dropped; an empty first line is refused as
  // too short, not skipped. One permission bit for group or others is enough to refuse. A NUL is a
  // forbidden character and not an end: cut there, the token before "tail" would pass.
  const Case cases[] = {
      {good + "\n", 0600, good, ""},
      {good + "\r\nsecond line\n", 0400, good, ""},
      {"  " + good + " \n", 0600, good, ""},
      {good, 0600, good, ""},
      {good + "\n", 0640, "", "chmod 600"},
      {good + "\n", 0604, "", "chmod 600"},
      {good + "\n", 0620, "", "chmod 600"},
      {"short-token\n", 0600, "", "shorter than 16"},
      {"\n" + good + "\n", 0600, "", "shorter than 16"},
      {"has a blank inside it\n", 0600, "", "only letters, digits"},
      {"semicolon;in-the-token\n", 0600, "", "only letters, digits"},
      {good + std::string(1, '\0') + "tail\n", 0600, "", "only letters, digits"},
      {std::string(1, '\0') + good + "\n", 0600, "", "only letters, digits"},
  };
  // A new name for each case, since a file left at mode 0400 could not be opened again for writing
  // by an ordinary user.
  int n = 0;
  for (const Case& c : cases) {
    const TokenFile file = ReadTokenFile(write("token" + std::to_string(++n), c.bytes, c.mode));
    EXPECT_EQ(file.token, c.token) << c.bytes;
    if (c.token.empty()) {
      EXPECT_NE(file.error.find(c.reason), std::string::npos) << file.error;
    } else {
      EXPECT_EQ(file.error, "");
    }
  }
}

TEST_F(TokenFileTest, RefusesWhatIsNotAPlainFileOfItsOwn) {
  const std::string target = write("real", "k3Jq9-xY_2.Lm~8+/vT=\n", 0600);
  const std::string link = (dir_ / "link").string();
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  // The target would be accepted under its own name, so the refusal is due to the link alone.
  EXPECT_NE(ReadTokenFile(link).error, "");
  EXPECT_NE(ReadTokenFile(dir_.string()).error.find("not a regular file"), std::string::npos);
  EXPECT_NE(ReadTokenFile((dir_ / "missing").string()).error.find("cannot open"),
            std::string::npos);
}

TEST(SameToken, IsTrueOnlyForTheSameBytes) {
  EXPECT_TRUE(SameToken("k3Jq9-xY_2.Lm~8+", "k3Jq9-xY_2.Lm~8+"));
  EXPECT_FALSE(SameToken("k3Jq9-xY_2.Lm~8-", "k3Jq9-xY_2.Lm~8+"));
  EXPECT_FALSE(SameToken("k3Jq9-xY_2.Lm~8", "k3Jq9-xY_2.Lm~8+"));
  EXPECT_FALSE(SameToken("k3Jq9-xY_2.Lm~8++", "k3Jq9-xY_2.Lm~8+"));
  EXPECT_FALSE(SameToken("", "k3Jq9-xY_2.Lm~8+"));
  // The length 17 keeps the NUL after the 16 characters; a comparison as C strings would call the
  // two equal.
  EXPECT_FALSE(SameToken(std::string("k3Jq9-xY_2.Lm~8+\0", 17), "k3Jq9-xY_2.Lm~8+"));
}

TEST(RequestToken, IsFoundInTheBearerHeaderTheCookieAndTheForm) {
  EXPECT_EQ(BearerToken("Bearer abc"), "abc");
  // The scheme is matched without regard to case, and blanks around the token are dropped.
  EXPECT_EQ(BearerToken("bearer   abc "), "abc");
  EXPECT_EQ(BearerToken("Basic abc"), std::nullopt);
  EXPECT_EQ(BearerToken("Bearer"), std::nullopt);
  EXPECT_EQ(BearerToken(""), std::nullopt);

  EXPECT_EQ(CookieValue("bellwort_token=abc", kTokenCookie), "abc");
  EXPECT_EQ(CookieValue("a=1; bellwort_token=abc; b=2", kTokenCookie), "abc");
  EXPECT_EQ(CookieValue("a=1;bellwort_token=\"abc\"", kTokenCookie), "abc");
  // The whole cookie name has to match, neither its end nor its beginning alone.
  EXPECT_EQ(CookieValue("xbellwort_token=abc", kTokenCookie), std::nullopt);
  EXPECT_EQ(CookieValue("bellwort_tokens=abc", kTokenCookie), std::nullopt);
  EXPECT_EQ(CookieValue("", kTokenCookie), std::nullopt);

  EXPECT_EQ(FormField("token=abc", "token"), "abc");
  // A plus sign stands for a blank, and %2B for a plus sign.
  EXPECT_EQ(FormField("x=1&token=a%2Bb%2F%3D+c", "token"), "a+b/= c");
  // An empty field is present, so it gives "" and not nullopt; an incomplete escape, as in the
  // next line, stays as it was written.
  EXPECT_EQ(FormField("token=", "token"), "");
  EXPECT_EQ(FormField("token=%4", "token"), "%4");
  EXPECT_EQ(FormField("tokens=abc", "token"), std::nullopt);
}

}  // namespace
}  // namespace bellwort
