#include "platform/codecs/blanks.h"

namespace bellwort {

std::string_view TrimBlanks(std::string_view text, BlankEnds ends) {
  if (ends != BlankEnds::kTrailing) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  if (ends != BlankEnds::kLeading) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  }
  return text;
}

}  // namespace bellwort
