/*
 * Finds the application's id and secret, or makes them on first use. Load tries the environment
 * and then the folder's file; LoadOrCreate calls Load first and draws and stores a new pair only
 * when both come back empty. A created pair is returned only after it has been written, so the
 * next Load on the same folder can find it.
 */
#include "online/VornaAppCredentials.h"

#include <openssl/rand.h>
#include <cstdlib>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "online/VornaEncryption.h"

namespace online {
namespace {

std::optional<VornaAppCredentials> fromEnvironment() {
    const char* id = std::getenv("VORNA_APP_ID");
    const char* secret = std::getenv("VORNA_APP_SECRET");
    // A half-set or empty pair counts as not set, so an id from the environment is never combined
    // with a secret from the file.
    if (!id || !secret || !*id || !*secret) return std::nullopt;
    return VornaAppCredentials{id, secret};
}

std::optional<VornaAppCredentials> fromFile(const std::filesystem::path& file) {
    auto text = engine::AtomicFile::Read(file.string());
    if (!text) return std::nullopt;
    std::istringstream in(*text);
    VornaAppCredentials c;
    // The file needs two lines, and anything after the second is ignored.
    if (!std::getline(in, c.appId) || !std::getline(in, c.appSecret)) return std::nullopt;
    if (c.appId.empty() || c.appSecret.empty()) return std::nullopt;
    return c;
}

std::string randomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    // A failing generator gives empty text, which the caller must test for, since no exception is
    // raised.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1) return "";
    return VornaEncryption::HashToString(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size());
}

}  // namespace

std::optional<VornaAppCredentials> VornaAppCredentials::Load(const std::filesystem::path& dataFolder) {
    if (auto env = fromEnvironment()) return env;
    return fromFile(dataFolder / FileName);
}

std::optional<VornaAppCredentials> VornaAppCredentials::LoadOrCreate(const std::filesystem::path& dataFolder,
                                                                     std::string* error) {
    if (auto found = Load(dataFolder)) return found;
    auto fail = [&](std::string message) -> std::optional<VornaAppCredentials> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    if (!engine::AtomicFile::CreateDirectories(dataFolder.string(), 0700))
        return fail("cannot create the folder " + dataFolder.string());
    // Each byte becomes two hex digits: 8 bytes give "app-" plus 16 digits, 32 bytes give a secret
    // of 64.
    VornaAppCredentials made{"app-" + randomHex(8), randomHex(32)};
    if (made.appSecret.empty()) return fail("the secure random generator failed");
    std::string problem;
    if (!engine::AtomicFile::Write((dataFolder / FileName).string(), made.appId + "\n" + made.appSecret + "\n", 0600,
                                   &problem))
        return fail(problem);
    return made;
}

}  // namespace online
