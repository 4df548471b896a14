#pragma once
#include <string>
#include <string_view>

namespace online {

/// Resolves `reference` against the absolute `base` as a relative reference (RFC 3986, section 5.2).
std::string ResolveUrl(std::string_view base, std::string_view reference);

}  // namespace online
