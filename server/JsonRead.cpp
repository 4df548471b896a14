/*
 * Reads client JSON without exceptions, scanning the nesting depth first so that the parser only
 * sees text within the limit.
 */
#include "server/JsonRead.h"

namespace server {

bool NestsWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if ((c == '[' || c == '{') && ++depth > limit) return false;
    else if (c == ']' || c == '}') --depth;
  }
  return true;
}

Json ParseJson(std::string_view text) {
  if (!NestsWithin(text, kMaxJsonDepth)) return Json(Json::value_t::discarded);
  return Json::parse(text, nullptr, false);
}

}  // namespace server
