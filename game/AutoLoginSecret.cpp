#include "game/AutoLoginSecret.h"

#include <sys/random.h>

#include <array>
#include <cstdio>
#include <stdexcept>

#include "engine/core/CredentialStore.h"
#include "engine/core/Log.h"

namespace {

std::string RandomHex(size_t bytes) {
    std::array<unsigned char, 64> buffer{};
    if (bytes > buffer.size()) bytes = buffer.size();
    size_t filled = 0;
    while (filled < bytes) {
        ssize_t got = getrandom(buffer.data() + filled, bytes - filled, 0);
        if (got < 0) throw std::runtime_error("the system's random generator failed");
        filled += static_cast<size_t>(got);
    }
    std::string hex;
    char digits[3];
    for (size_t i = 0; i < bytes; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", buffer[i]);
        hex += digits;
    }
    return hex;
}

}  // namespace

std::string AutoLoginSecret::Get() {
    if (auto kept = engine::CredentialStore::Get(CredentialKey); kept && !kept->empty()) return *kept;
    std::string secret = RandomHex(32);
    if (!engine::CredentialStore::Set(CredentialKey, secret))
        engine::Log::Error("The online login secret could not be kept in the credential store; the next start "
                           "will not be able to log in to this account");
    return secret;
}
