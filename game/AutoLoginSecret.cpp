/*
 * Get returns the kept secret and falls back to Make, which writes a new one under the same key.
 */
#include "game/AutoLoginSecret.h"

#include "engine/core/CredentialStore.h"
#include "engine/core/Log.h"
#include "game/SecureRandomHex.h"

std::optional<std::string> AutoLoginSecret::Kept() {
    auto kept = engine::CredentialStore::Get(CredentialKey);
    // An empty entry counts as none, so Get makes a new secret instead of handing out an empty
    // password.
    if (kept && kept->empty()) return std::nullopt;
    return kept;
}

std::string AutoLoginSecret::Make() {
    std::string secret = SecureRandomHex(32);
    if (!engine::CredentialStore::Set(CredentialKey, secret))
        engine::Log::Error("The online login secret could not be kept in the credential store; the next start "
                           "will not be able to log in to this account");
    return secret;
}

std::string AutoLoginSecret::Get() {
    if (auto kept = Kept()) return *kept;
    return Make();
}
