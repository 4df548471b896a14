#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

/// Standard Base64 with padding, as the client writes it.
std::string Base64Encode(std::string_view bytes);

/// Strict decoding: no value for text that is not well-formed padded Base64. A space stands for "+", since a
/// form value whose "+" was not percent-encoded arrives with a space in its place.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace server
