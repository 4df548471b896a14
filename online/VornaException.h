#pragma once
#include <stdexcept>
#include <string>

namespace online {

/// A programming error of the client, raised at the call: an operation used before the client is initialised
/// ("Vorna Manager not initialized") or on a user other than the local user ("This method works only on
/// localUser").
class VornaException : public std::runtime_error {
public:
    explicit VornaException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace online
