#pragma once
#include <optional>
#include <string>

/// The password of the automatic online login: a random secret made on the device's first start from the
/// system's cryptographic generator and kept in the protected credential store, so the account named after the
/// player can only be logged in to from this device. Never logged.
class AutoLoginSecret {
public:
    static constexpr const char* CredentialKey = "autologin.secret";

    /// The kept secret; none when the store holds none or cannot be read (CredentialStore::state tells which).
    static std::optional<std::string> Kept();
    /// A new secret, kept in the store. When it cannot be kept, the secret still serves this run (an error is
    /// logged: the next start will not be able to log in to the account).
    static std::string Make();
    /// The kept secret, or a new one when there is none.
    static std::string Get();
};
