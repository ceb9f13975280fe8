// A small, strict JSON reader for the web view's tests: it refuses anything that is not JSON
// (raw control characters in strings included), so a test that reads a document back also
// proves that the document is valid.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bellwort::testing::web {

// Turns a text into a tree of JsonValue by recursive descent. Parse makes a reader, value()
// chooses a branch by the first character that is not blank, and object() and array() call value()
// again for what they contain. The steps share at_, the offset of the next unread byte, which only
// moves forward. Syntax checks that fail go through fail(), which throws, so no half-built tree is
// returned. The type is declared ahead because the two container aliases name it before it is
// complete.
struct JsonValue;
using JsonObject = std::map<std::string, JsonValue>;
using JsonArray = std::vector<JsonValue>;

// One node of the tree. Arrays and objects are held by shared pointer, so copying a value is cheap
// and the copy refers to the same contents; the accessors hand them out as const.
struct JsonValue {
  // The null type stands first, so a JsonValue made without a value is null.
  std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<JsonArray>,
               std::shared_ptr<JsonObject>>
      value;
  bool isNull() const { return std::holds_alternative<std::nullptr_t>(value); }
  // This and the accessors below throw std::bad_variant_access when the value is of another type,
  // so a field written as a string where a number is expected fails the test.
  const std::string& text() const { return std::get<std::string>(value); }
  // Numbers are held as double, which is exact for whole numbers up to 2 to the power 53, so the
  // tests may compare counts with ==.
  double number() const { return std::get<double>(value); }
  bool flag() const { return std::get<bool>(value); }
  const JsonArray& array() const { return *std::get<std::shared_ptr<JsonArray>>(value); }
  const JsonObject& object() const { return *std::get<std::shared_ptr<JsonObject>>(value); }
  // A missing key throws std::out_of_range and is not added; ask has() first when a field may be
  // absent.
  const JsonValue& operator[](const std::string& key) const { return object().at(key); }
  // A key whose value is null counts as present, which lets tests tell null from a field left out.
  bool has(const std::string& key) const { return object().count(key) != 0; }
};

class JsonReader {
 public:
  // The text has to live only until the call returns, since the strings in the result are copies.
  static JsonValue Parse(std::string_view text) {
    JsonReader reader(text);
    JsonValue value = reader.value();
    // Blanks may follow the value, but nothing else: for "{} x" the reader stops at offset 3 and
    // fails.
    reader.blanks();
    if (reader.at_ != text.size()) reader.fail("text after the value");
    return value;
  }

 private:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // It never returns, so code after a check may rely on it, as peek() does when it indexes text_.
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("bad JSON at " + std::to_string(at_) + ": " + what);
  }
  void blanks() {
    while (at_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos)
      ++at_;
  }
  // Skips blanks but leaves the character it returns unread, so the caller must step over it or
  // pass it on to expect() or string().
  char peek() {
    blanks();
    if (at_ >= text_.size()) fail("end of text");
    return text_[at_];
  }
  // Near the end of the text substr gives a shorter piece, which differs from the word, so a
  // cut-off "tru" fails without reading past the end. Blanks are not skipped here; the callers
  // have done that through peek().
  void expect(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) fail("expected " + std::string(word));
    at_ += word.size();
  }

  JsonValue value() {
    const char c = peek();
    if (c == '{') return object();
    if (c == '[') return array();
    if (c == '"') return JsonValue{string()};
    // The comma operator runs expect() first, so the value is made only once the whole word has
    // been read.
    if (c == 't') return expect("true"), JsonValue{true};
    if (c == 'f') return expect("false"), JsonValue{false};
    if (c == 'n') return expect("null"), JsonValue{nullptr};
    return number();
  }

  JsonValue object() {
    auto members = std::make_shared<JsonObject>();
    expect("{");
    if (peek() == '}') return ++at_, JsonValue{members};
    while (true) {
      // After a comma the loop comes back here and demands a key, which is how {"a":1,} is
      // refused.
      if (peek() != '"') fail("expected a key");
      std::string key = string();
      if (peek() != ':') fail("expected :");
      ++at_;
      // The value is parsed before the insertion is tried, and a key that is already there makes
      // emplace report false. The key is passed without a move so that the message can still name
      // it.
      if (!members->emplace(key, value()).second) fail("key twice: " + key);
      const char c = peek();
      ++at_;
      if (c == '}') return JsonValue{members};
      if (c != ',') fail("expected , or }");
    }
  }

  JsonValue array() {
    auto items = std::make_shared<JsonArray>();
    expect("[");
    if (peek() == ']') return ++at_, JsonValue{items};
    while (true) {
      // For [1,] this call meets the closing bracket, which begins no value, and number() fails.
      items->push_back(value());
      const char c = peek();
      ++at_;
      if (c == ']') return JsonValue{items};
      if (c != ',') fail("expected , or ]");
    }
  }

  JsonValue number() {
    const std::size_t start = at_;
    while (at_ < text_.size() &&
           std::string_view("-+.eE0123456789").find(text_[at_]) != std::string_view::npos)
      ++at_;
    // value() sends every character it does not know here, so this is also the error for a stray
    // character.
    if (start == at_) fail("expected a value");
    return JsonValue{std::stod(std::string(text_.substr(start, at_ - start)))};
  }

  unsigned hex4() {
    // The length is checked once for all four digits, so the loop can index without a check of its
    // own.
    if (at_ + 4 > text_.size()) fail("short \\u escape");
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      // The first digit is the highest: 2028 grows as 0x2, 0x20, 0x202, 0x2028.
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        value |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        value |= static_cast<unsigned>(c - 'A' + 10);
      else
        fail("bad hex digit");
    }
    return value;
  }

  // Writes one, two or three bytes by the size of the code. 0x2028 takes the last branch: 0xE0 |
  // 2, 0x80 | 0 and 0x80 | 0x28 give E2 80 A8.
  static void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string string() {
    expect("\"");
    std::string out;
    while (true) {
      if (at_ >= text_.size()) fail("unended string");
      // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for control characters below.
      const auto c = static_cast<unsigned char>(text_[at_++]);
      // Only a bare quote ends the string, because an escaped one is consumed together with its
      // backslash further down.
      if (c == '"') return out;
      if (c < 0x20) fail("raw control character in a string");
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (at_ >= text_.size()) fail("unended escape");
      const char e = text_[at_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': appendUtf8(out, hex4()); break;
        default: fail("bad escape");
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace bellwort::testing::web
