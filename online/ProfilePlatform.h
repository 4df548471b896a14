#pragma once
#include <string>

#include "online/JsonValue.h"

namespace online {

/// One external identity linked to an account.
struct ProfilePlatform {
    std::string platformKey;  ///< name of the external platform
    std::string platformId;   ///< the account's id there

    ProfilePlatform() = default;
    /// Takes the text of "PlatformKey" and "PlatformId" where present and not none.
    explicit ProfilePlatform(const JsonTable& table);
};

}  // namespace online
