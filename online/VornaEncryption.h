#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace online {

class VornaServerInfo;

/// The cryptographic state of one run: the session token, the server's RSA public key, and an AES-256 key and IV
/// drawn from the system's secure random generator. Key and IV are never stored; the server learns them under RSA.
class VornaEncryption {
public:
    /// A reply after DecryptResponse: `error` is empty when `text` can be used.
    struct Reply {
        std::string text;
        std::string error;
    };

    VornaEncryption();

    const std::string& Token() const { return token_; }
    void SetToken(std::string sessionToken) { token_ = std::move(sessionToken); }
    /// Base64 of the AES key (44 characters) and of the IV (24 characters).
    std::string Key() const;
    std::string IV() const;

    const std::string& rsaXml() const { return rsaXml_; }
    const std::string& rsaModulus() const { return rsaModulus_; }
    const std::string& rsaExponent() const { return rsaExponent_; }

    /// Installs the handshake's token and key, both Base64 text; the key as an XML document.
    void LoadRSA(std::string_view sessionToken, std::string_view xml);
    /// Installs the handshake's token and the key as the Base64 of its modulus and exponent.
    void LoadRSA(std::string_view sessionToken, std::string_view modulus, std::string_view exponent);
    void GenerateAES();

    /// Base64 of the RSA-OAEP (SHA-1) ciphertext of the UTF-8 input, or "" (logged) when no key is set or the key
    /// or the input is refused.
    std::string EncryptRSA(std::string_view inputString) const;
    /// Base64 of the AES-256-CBC (PKCS #7) ciphertext. Does not fail.
    std::string EncryptAES(std::string_view inputString) const;
    /// The plain text, or "" (logged "DecryptAES error: ...") on any failure.
    std::string DecryptAES(std::string_view inputString) const;

    static std::string HashToString(const std::uint8_t* bytes, size_t size);
    /// Lowercase hexadecimal digest of the UTF-8 input; "" for an empty input.
    static std::string EncryptMD5(std::string_view inputString);
    static std::string EncryptSHA1(std::string_view inputString);

    /// Opens an encrypted reply ({"d": Base64 ciphertext, "t": server time}) while `info` announces encrypted
    /// replies, moving `info->time`. Once replies are announced encrypted, anything else fails as "invalid reply"
    /// rather than being trusted, but for a plain refusal ("success" false, no "d"), which is returned as it is.
    /// Without `info`, or while it announces plain replies, the text is returned as it is.
    Reply DecryptResponse(const std::string& text, VornaServerInfo* info) const;

private:
    std::string token_;
    std::string rsaXml_;
    std::string rsaModulus_;
    std::string rsaExponent_;
    std::array<std::uint8_t, 32> aesKey_{};
    std::array<std::uint8_t, 16> aesIV_{};
};

}  // namespace online
