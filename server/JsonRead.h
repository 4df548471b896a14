#pragma once

#include "server/Reply.h"

#include <string_view>

namespace server {

/// Deepest nesting of arrays and objects the service reads. Its JSON writer recurses once per level, so a
/// bound here keeps any text a client sends from exhausting a request thread's stack.
inline constexpr int kMaxJsonDepth = 512;

/// True when the arrays and objects of `text` nest no deeper than `limit` (counted without parsing; brackets
/// inside strings do not count).
bool NestsWithin(std::string_view text, int limit);

/// The value `text` holds; a discarded value (`is_discarded()`) when it is not JSON or nests deeper than
/// `kMaxJsonDepth`.
Json ParseJson(std::string_view text);

}  // namespace server
