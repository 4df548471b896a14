/*
 * Encrypts what the client sends and decrypts what it receives. Construction draws a random AES
 * key and IV, which EncryptAES and DecryptAES share. LoadRSA stores the session token and the
 * public key, and must succeed before EncryptRSA can work. DecryptResponse takes a reply envelope
 * apart, passes its ciphertext to DecryptAES and records the reply's time. Failures are reported
 * in two ways: random generation and EncryptAES throw, while EncryptRSA and DecryptAES log and
 * return empty text.
 */
#include "online/VornaEncryption.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "online/Base64.h"
#include "online/MiniJSON.h"
#include "online/RsaKeyXml.h"
#include "online/VornaServerInfo.h"
#include "online/VornaUtils.h"

namespace online {
namespace {

// One deleter with an overload for each OpenSSL type, so that every early return or exception
// below frees what was allocated. Another OpenSSL type used with Owned needs its own overload
// here.
struct Deleter {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
    void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
    void operator()(BIGNUM* p) const { BN_free(p); }
    void operator()(OSSL_PARAM_BLD* p) const { OSSL_PARAM_BLD_free(p); }
    void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Deleter>;

// The oldest queued OpenSSL error as text (the queue is emptied).
std::string openSslError(const char* fallback) {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    // An empty queue means the failing step recorded no reason, so the caller's wording is used.
    if (code == 0) return fallback;
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    return buf;
}

const std::uint8_t* bytesOf(std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// Builds an RSA public key from raw bytes, not Base64; decodeKeyPart has to run first. Throws when
// a part is empty or OpenSSL rejects the values.
Owned<EVP_PKEY> publicKeyFrom(const std::string& modulus, const std::string& exponent) {
    if (modulus.empty() || exponent.empty()) throw std::runtime_error("the key has no modulus or no exponent");
    // BN_bin2bn reads the most significant byte first: the exponent bytes 01 00 01 become 65537.
    Owned<BIGNUM> n(BN_bin2bn(bytesOf(modulus), static_cast<int>(modulus.size()), nullptr));
    Owned<BIGNUM> e(BN_bin2bn(bytesOf(exponent), static_cast<int>(exponent.size()), nullptr));
    Owned<OSSL_PARAM_BLD> build(OSSL_PARAM_BLD_new());
    // The builder only refers to n and e until OSSL_PARAM_BLD_to_param copies them, so both must
    // stay alive up to that call.
    if (!n || !e || !build || !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
        !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, e.get()))
        throw std::runtime_error(openSslError("the key could not be built"));
    Owned<OSSL_PARAM> params(OSSL_PARAM_BLD_to_param(build.get()));
    Owned<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    // A raw pointer because EVP_PKEY_fromdata writes through its address; ownership passes to the
    // returned Owned.
    EVP_PKEY* key = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
        EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
        throw std::runtime_error(openSslError("the key could not be loaded"));
    return Owned<EVP_PKEY>(key);
}

// Turns a Base64 failure into an exception that names the key part, which EncryptRSA catches and
// logs.
std::string decodeKeyPart(const std::string& base64, const char* what) {
    std::string error;
    auto bytes = Base64::Decode(base64, &error);
    if (!bytes) throw std::runtime_error(std::string(what) + ": " + error);
    return *bytes;
}

std::string oaepEncrypt(EVP_PKEY* key, std::string_view input) {
    // The size is the modulus length in bytes. A 2048-bit key gives 256, which leaves 256 - 42 =
    // 214 bytes for the input.
    size_t k = static_cast<size_t>(EVP_PKEY_get_size(key));
    // OAEP with SHA-1 takes 2 * 20 + 2 bytes of every block.
    if (k < 42 || input.size() > k - 42)
        throw std::runtime_error("the input is " + std::to_string(input.size()) + " bytes, more than the " +
                                 std::to_string(k < 42 ? 0 : k - 42) + " bytes the key allows");
    Owned<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new(key, nullptr));
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) <= 0 ||
        EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha1()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha1()) <= 0)
        throw std::runtime_error(openSslError("the key refused OAEP padding"));
    size_t size = 0;
    // With a null output the call only reports the size needed; the second call does the
    // encryption and sets the size really written.
    if (EVP_PKEY_encrypt(ctx.get(), nullptr, &size, bytesOf(input), input.size()) <= 0)
        throw std::runtime_error(openSslError("encryption failed"));
    std::string out(size, '\0');
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<std::uint8_t*>(out.data()), &size, bytesOf(input),
                         input.size()) <= 0)
        throw std::runtime_error(openSslError("encryption failed"));
    out.resize(size);
    return Base64::Encode(out);
}

std::string digest(const EVP_MD* md, std::string_view input) {
    // Empty input gives empty text and not the hash of nothing. A failed digest returns the same.
    if (input.empty()) return "";
    std::uint8_t out[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (EVP_Digest(input.data(), input.size(), out, &size, md, nullptr) != 1) return "";
    return VornaEncryption::HashToString(out, size);
}

}  // namespace

// A new object can encrypt with AES at once, but its construction throws when the random generator
// fails.
VornaEncryption::VornaEncryption() { GenerateAES(); }

// Replaces key and IV together. Text encrypted under the former pair can no longer be decrypted by
// this object.
void VornaEncryption::GenerateAES() {
    if (RAND_bytes(aesKey_.data(), static_cast<int>(aesKey_.size())) != 1 ||
        RAND_bytes(aesIV_.data(), static_cast<int>(aesIV_.size())) != 1)
        throw std::runtime_error("the secure random generator failed");
}

std::string VornaEncryption::Key() const { return Base64::Encode(aesKey_.data(), aesKey_.size()); }
std::string VornaEncryption::IV() const { return Base64::Encode(aesIV_.data(), aesIV_.size()); }

// Both arguments are Base64. Problems are logged as warnings and not returned, so a caller notices
// a bad token or key only when EncryptRSA gives empty text.
void VornaEncryption::LoadRSA(std::string_view sessionToken, std::string_view xml) {
    std::string error;
    auto token = Base64::Decode(sessionToken, &error);
    // A token that cannot be decoded is stored as empty, which makes EncryptRSA refuse to run.
    token_ = token.value_or("");
    if (!token) engine::Log::Warning("Could not decrypt Session Token: " + error);

    // The old key is dropped before the new one is read, so a failed load cannot leave the
    // previous server's key in use.
    rsaXml_.clear();
    rsaModulus_.clear();
    rsaExponent_.clear();
    // Empty XML is a valid call: the overload with modulus and exponent uses it to set the token
    // and clear the key.
    if (!xml.empty()) {
        auto decoded = Base64::Decode(xml, &error);
        if (!decoded) {
            engine::Log::Warning("Could not decrypt Public Key: " + error);
            return;
        }
        rsaXml_ = *decoded;
    }
    if (rsaXml_.empty()) return;
    // The XML is parsed here to report a bad key early and to fill the two parts. They stay in
    // Base64, and EncryptRSA parses the XML again.
    auto key = RsaKeyXml::Read(rsaXml_, &error);
    if (!key) {
        engine::Log::Warning("Could not get Modulus and Exponent from the Public Key: " + error);
        return;
    }
    if (key->modulus) rsaModulus_ = *key->modulus;
    if (key->exponent) rsaExponent_ = *key->exponent;
}

void VornaEncryption::LoadRSA(std::string_view sessionToken, std::string_view modulus, std::string_view exponent) {
    // Must run before the assignments, because it clears both parts. It also leaves rsaXml_ empty,
    // which makes EncryptRSA use the parts.
    LoadRSA(sessionToken, std::string_view());
    rsaModulus_ = std::string(modulus);
    rsaExponent_ = std::string(exponent);
}

std::string VornaEncryption::EncryptRSA(std::string_view inputString) const {
    // The key may be present as XML or as both separate parts. The token is required too, although
    // it takes no part in the encryption itself.
    if (token_.empty() || (rsaXml_.empty() && (rsaModulus_.empty() || rsaExponent_.empty()))) {
        engine::Log::Error("Session Token or RSA data have not been set");
        return "";
    }
    try {
        std::string modulus, exponent;
        // The XML wins when it is present; the stored parts serve only a key loaded without XML.
        if (!rsaXml_.empty()) {
            std::string error;
            auto key = RsaKeyXml::Read(rsaXml_, &error);
            if (!key) throw std::runtime_error("the XML key cannot be read: " + error);
            if (!key->modulus || !key->exponent) throw std::runtime_error("the XML key has no Modulus or no Exponent");
            modulus = decodeKeyPart(*key->modulus, "Modulus");
            exponent = decodeKeyPart(*key->exponent, "Exponent");
        } else {
            modulus = decodeKeyPart(rsaModulus_, "Modulus");
            exponent = decodeKeyPart(rsaExponent_, "Exponent");
        }
        auto key = publicKeyFrom(modulus, exponent);
        return oaepEncrypt(key.get(), inputString);
    } catch (const std::exception& e) {
        // Errors thrown by the helpers end here, so callers test for empty text and need no
        // handler for them.
        engine::Log::Error(std::string("Error encrypting RSA: ") + e.what());
        return "";
    }
}

std::string VornaEncryption::EncryptAES(std::string_view inputString) const {
    Owned<EVP_CIPHER_CTX> ctx(EVP_CIPHER_CTX_new());
    // CBC padding adds 1 to 16 bytes, so 16 spare bytes are enough. An input of 5 bytes gets a
    // 21-byte buffer and yields 16; an input of 16 yields 32.
    std::string out(inputString.size() + 16, '\0');
    int n = 0, tail = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, aesKey_.data(), aesIV_.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<std::uint8_t*>(out.data()), &n, bytesOf(inputString),
                          static_cast<int>(inputString.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<std::uint8_t*>(out.data()) + n, &tail) != 1)
        throw std::runtime_error(openSslError("AES encryption failed"));
    // Update and Final each report their own count, and the final block is written right behind
    // the first n bytes.
    out.resize(static_cast<size_t>(n + tail));
    return Base64::Encode(out);
}

std::string VornaEncryption::DecryptAES(std::string_view inputString) const {
    std::string error;
    auto cipher = Base64::Decode(inputString, &error);
    // Padded CBC output has at least one block of 16 bytes, so an empty or uneven length is
    // refused before OpenSSL sees it.
    if (cipher && (cipher->empty() || cipher->size() % 16 != 0)) {
        error = "the ciphertext length is not a whole number of blocks";
        // Resetting sends this case through the same log line as a Base64 failure.
        cipher.reset();
    }
    if (!cipher) {
        engine::Log::Error("DecryptAES error: " + error);
        return "";
    }
    Owned<EVP_CIPHER_CTX> ctx(EVP_CIPHER_CTX_new());
    std::string out(cipher->size() + 16, '\0');
    int n = 0, tail = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, aesKey_.data(), aesIV_.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<std::uint8_t*>(out.data()), &n, bytesOf(*cipher),
                          static_cast<int>(cipher->size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<std::uint8_t*>(out.data()) + n, &tail) != 1) {
        // Empties the error queue, because openSslError reports the oldest entry and would
        // otherwise blame a later failure on this one.
        ERR_clear_error();
        engine::Log::Error("DecryptAES error: the padding is invalid (wrong key or damaged ciphertext)");
        return "";
    }
    // Cuts off the padding and the spare room; the plain text is shorter than the ciphertext by 1
    // to 16 bytes.
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

std::string VornaEncryption::HashToString(const std::uint8_t* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0x3f becomes "3f".
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Yields 32 lowercase hex digits, or empty text for empty input; the SHA-1 variant yields 40.
std::string VornaEncryption::EncryptMD5(std::string_view inputString) { return digest(EVP_md5(), inputString); }
std::string VornaEncryption::EncryptSHA1(std::string_view inputString) { return digest(EVP_sha1(), inputString); }

// Returns the reply text and an error text, of which the second is empty on success. Everything
// malformed gives the same "invalid reply", while the detail of a failed decryption goes to the
// log.
VornaEncryption::Reply VornaEncryption::DecryptResponse(const std::string& text, VornaServerInfo* info) const {
    // Without server info, or when the server does not encrypt its replies, the text passes
    // through unchanged.
    if (!info || !info->responseEncrypted) return {text, ""};
    const Reply invalid{"", "invalid reply"};
    auto envelope = MiniJSON::jsonDecode(text).table();
    if (!envelope) return invalid;
    // A refusal the service could not encrypt (it no longer knows the session, so not its key) is taken as it
    // stands: a failure grants nothing, and the caller learns why instead of reading a garbled reply.
    if (!envelope->Find("d"))
        if (auto success = envelope->Find("success"); success && ParseBool(success->ToText()) == false)
            return {text, ""};
    auto d = envelope->Find("d");
    auto t = envelope->Find("t");
    std::string cipher = d ? d->ToText() : "";
    // Both the ciphertext and the time are required; one without the other is rejected.
    if (cipher.empty() || !t) return invalid;
    auto time = VornaUtils::ToDatetime(t->ToText());
    if (!time) return invalid;
    std::string plain = DecryptAES(cipher);
    // DecryptAES returns empty text on failure, so a reply that decrypts to nothing is treated as
    // a failure too.
    if (plain.empty()) return invalid;
    // Written only after decryption has succeeded, so a rejected reply leaves the last known time
    // as it was.
    info->time = *time;
    return {plain, ""};
}

}  // namespace online
