// What a web request brings: any bytes as a Cookie header, an Authorization header, a login
// form body and a --listen address never crash their readers; any node record gives JSON whose
// strings hold no control byte and no markup character, and HTML with no markup of its own.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "web/access_token.h"
#include "web/board_view.h"
#include "web/html_page.h"
#include "web/json.h"
#include "web/web_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bellwort;
  fuzz::Input input(data, size);
  const std::string cookies(input.until('\n'));
  const std::string authorization(input.until('\n'));
  const std::string form(input.until('\n'));
  const std::string listen(input.until('\n'));
  const std::string record(input.rest());

  if (auto value = CookieValue(cookies, kTokenCookie)) {
    fuzz::Require(value->find(';') == std::string::npos, "a cookie value ends at ;");
  }
  if (auto token = BearerToken(authorization)) {
    fuzz::Require(token->size() < authorization.size(), "the token is inside the header");
  }
  if (auto field = FormField(form, "token")) {
    fuzz::Require(field->size() <= form.size(), "decoding never grows a field");
  }
  if (auto address = ParseListenAddress(listen)) {
    fuzz::Require(address->length > 0, "a parsed address has a length");
  }

  const NodeView view = ViewOfRecord(1, record, {std::string(form)});
  const std::string json = NodeJson(view);
  for (const char c : json) {
    const auto byte = static_cast<unsigned char>(c);
    fuzz::Require(byte >= 0x20 && byte != 0x7F && c != '<' && c != '>' && c != '&',
                  "JSON holds no control byte and no markup character");
  }
  const std::string escaped = HtmlEscape(view.callerText + view.statusText);
  fuzz::Require(escaped.find_first_of("<>\"'") == std::string::npos, "HTML has no markup");
  return 0;
}
