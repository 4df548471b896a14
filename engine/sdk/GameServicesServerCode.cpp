/*
 * Issues signed server codes for the signed-in player. Get loads or makes the Ed25519 key, encodes
 * a JSON payload with player id, time and nonce, signs the encoded text and joins both parts.
 * Before returning the code it registers it with FederatedAuth, so a later credential sign-in can
 * be matched to the player. A failed key or signature gives an empty string, and then nothing is
 * registered.
 */
#include "engine/sdk/GameServicesServerCode.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <chrono>
#include <memory>
#include <optional>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/sdk/FederatedAuth.h"
#include "engine/sdk/GameServices.h"
#include "engine/sdk/GameServicesStore.h"

namespace engine {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

std::string SigningKeyPath() { return GameServicesStore::folder() + "/server-code-key.pem"; }
std::string PublicKeyPath() { return GameServicesStore::folder() + "/server-code-key.pub.pem"; }

std::string Base64Url(const std::string& bytes) {
    // EVP_EncodeBlock writes four characters for each started group of three bytes plus a closing
    // NUL, hence the extra one. A 64-byte signature needs 4 * 22 + 1 = 89; 88 characters remain
    // after the resize and 86 once the two padding marks are gone.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    while (!out.empty() && out.back() == '=') out.pop_back();
    // Swaps the two characters of standard Base64 that the URL alphabet replaces.
    for (char& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return out;
}

std::string RandomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes));
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // Each byte gives two digits, high half first, so 16 bytes make 32 digits. The unsigned type
    // keeps the shift from producing a negative index.
    for (unsigned char c : raw) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string Pem(EVP_PKEY* key, bool privateKey) {
    BIO* bio = BIO_new(BIO_s_mem());
    bool ok = privateKey ? PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1
                         : PEM_write_bio_PUBKEY(bio, key) == 1;
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    // The data pointer refers to memory the BIO owns, so the text is copied before BIO_free.
    std::string text = ok && size > 0 ? std::string(data, static_cast<size_t>(size)) : "";
    BIO_free(bio);
    return text;
}

/// The signing key, made with its public half on first use.
Key SigningKey() {
    Key key(nullptr, EVP_PKEY_free);
    if (auto pem = AtomicFile::Read(SigningKeyPath())) {
        BIO* bio = BIO_new_mem_buf(pem->data(), static_cast<int>(pem->size()));
        key.reset(PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr));
        BIO_free(bio);
        // A key file that exists but cannot be parsed is reported and left in place. Making a new
        // pair here would replace the public key that checkers may already hold.
        if (!key) Log::Error("Game services: the server-code signing key cannot be read");
        return key;
    }
    key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    std::string error;
    // The public half is written before the signing key. Later calls return as soon as the signing
    // key file is found, so in the other order a failure between the two writes would leave the
    // public file missing for good.
    if (!key || !AtomicFile::CreateDirectories(GameServicesStore::folder(), 0700) ||
        !AtomicFile::Write(PublicKeyPath(), Pem(key.get(), false), 0644, &error) ||
        !AtomicFile::Write(SigningKeyPath(), Pem(key.get(), true), 0600, &error)) {
        Log::Error("Game services: cannot make the server-code signing key: " + error);
        key.reset();
    }
    return key;
}

std::optional<std::string> Sign(EVP_PKEY* key, const std::string& text) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::string signature(64, '\0');
    size_t size = signature.size();
    // Ed25519 takes no separate digest, so the digest argument is null and the whole text is
    // signed in one call; the signature is 64 bytes long.
    bool ok = EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
              EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &size,
                             reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok) return std::nullopt;
    signature.resize(size);
    return signature;
}

/// A JSON string of an id (letters, digits and a few marks in practice; control characters are dropped).
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

}  // namespace

// Calling SigningKey first makes the pair on first use, so the path is returned only when a usable
// key exists.
std::string GameServicesServerCode::PublicKeyFile() { return SigningKey() ? PublicKeyPath() : ""; }

std::string GameServicesServerCode::Get() {
    GameServices& services = GameServices::Instance();
    if (!services.IsAuthenticated() || !services.config().requestServerAuthCode) return "";
    Key key = SigningKey();
    if (!key) return "";
    auto issued = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch()).count();
    std::string payload = Base64Url("{\"player\":" + JsonString(services.GetUserId()) +
                                    ",\"issued\":" + std::to_string(issued) + ",\"nonce\":\"" + RandomHex(16) + "\"}");
    // The signature covers the Base64url text, not the JSON inside it, so a checker must verify
    // the text as received before decoding it.
    auto signature = Sign(key.get(), payload);
    if (!signature) return "";
    std::string code = "4/" + payload + "." + Base64Url(*signature);
    FederatedAuth::DefaultInstance().AcceptServerCode(code, services.GetUserId(), services.GetUserDisplayName());
    return code;
}

}  // namespace engine
