/*
 * Generates an RSA key with OpenSSL and gives its modulus and exponent as Base64, alone or inside
 * an RSAKeyValue XML text, so that a test can load them into the client and open the result with
 * Decrypt. One smart pointer owns the key for the object's life.
 */
#pragma once
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <string>

#include "online/Base64.h"

/// A fresh RSA key pair for tests: the public half as the service sends it, the private half to open what the
/// client encrypted.
class TestRsaKey {
public:
    explicit TestRsaKey(unsigned bits = 2048) : key_(EVP_RSA_gen(bits), EVP_PKEY_free) {}

    std::string ModulusBase64() const { return online::Base64::Encode(Part(OSSL_PKEY_PARAM_RSA_N)); }
    std::string ExponentBase64() const { return online::Base64::Encode(Part(OSSL_PKEY_PARAM_RSA_E)); }
    std::string Xml() const {
        return "<RSAKeyValue><Modulus>" + ModulusBase64() + "</Modulus><Exponent>" + ExponentBase64() +
               "</Exponent></RSAKeyValue>";
    }

    /// Opens an OAEP (SHA-1) ciphertext given as Base64; "" on failure.
    std::string Decrypt(const std::string& base64) const {
        auto cipher = online::Base64::Decode(base64);
        if (!cipher) return "";
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key_.get(), nullptr),
                                                                         EVP_PKEY_CTX_free);
        EVP_PKEY_decrypt_init(ctx.get());
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING);
        EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha1());
        EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha1());
        // OpenSSL takes size as the room in the buffer and writes the true length back, hence the
        // resize. 512 bytes cover keys up to 4096 bits.
        std::string out(512, '\0');
        size_t size = out.size();
        if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &size,
                             reinterpret_cast<const unsigned char*>(cipher->data()), cipher->size()) <= 0)
            return "";
        out.resize(size);
        return out;
    }

private:
    std::string Part(const char* name) const {
        // A null start makes OpenSSL allocate the number, which this method must then free. The
        // bytes carry no leading zeros: an exponent of 65537 gives 01 00 01.
        BIGNUM* bn = nullptr;
        EVP_PKEY_get_bn_param(key_.get(), name, &bn);
        std::string bytes(static_cast<size_t>(BN_num_bytes(bn)), '\0');
        BN_bn2bin(bn, reinterpret_cast<unsigned char*>(bytes.data()));
        BN_free(bn);
        return bytes;
    }

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
};
