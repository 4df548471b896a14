#pragma once
#include <string_view>

namespace online {

/// The client's protocol version, sent in the handshake.
inline constexpr std::string_view VORNA_VERSION = "3.0.15";

}  // namespace online
