/*
 * Checks the digests, the AES round trip, the RSA encryption to a loaded public key and the
 * opening of encrypted replies. AES is checked with the object's own DecryptAES, RSA with the
 * private half held by TestRsaKey. The failures tested here do not throw: they give empty text,
 * and for AES and RSA also a log entry, which the fixture's log capture lets a test look for.
 * LoadRSA has to come before EncryptRSA, which refuses without a session token.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "online/Base64.h"
#include "online/MiniJSON.h"
#include "online/VornaEncryption.h"
#include "online/VornaServerInfo.h"
#include "TestRsaKey.h"

using namespace online;

namespace {

// Generating a 2048-bit key is slow, so it is made once, on first use, and shared as a constant.
const TestRsaKey& sharedKey() {
    static TestRsaKey key;
    return key;
}

class VornaEncryptionTest : public ::testing::Test {
protected:
    // The failures here are intended, so their messages are kept off the output; the capture still
    // receives them. TearDown turns the echo on again for other tests.
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }
    engine::LogCapture log;
    VornaEncryption enc;
};

}  // namespace

TEST_F(VornaEncryptionTest, Digests) {
    EXPECT_EQ(VornaEncryption::EncryptMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(VornaEncryption::EncryptSHA1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Empty input gives empty text, not the digest of an empty message.
    EXPECT_EQ(VornaEncryption::EncryptMD5(""), "");
    EXPECT_EQ(VornaEncryption::EncryptSHA1(""), "");
    const std::uint8_t bytes[] = {0x00, 0x0f, 0xab};
    EXPECT_EQ(VornaEncryption::HashToString(bytes, 3), "000fab");
}

TEST_F(VornaEncryptionTest, AesRoundTripWithPerRunKeyAndIv) {
    // These are Base64 lengths: 32 key bytes give 44 characters and 16 IV bytes give 24.
    EXPECT_EQ(enc.Key().size(), 44u);
    EXPECT_EQ(enc.IV().size(), 24u);
    VornaEncryption other;
    EXPECT_NE(enc.Key(), other.Key());
    EXPECT_NE(enc.IV(), other.IV());

    for (std::string text : {std::string(""), std::string("x"), std::string(16, 'a'), std::string("caf\xC3\xA9")}) {
        std::string cipher = enc.EncryptAES(text);
        EXPECT_EQ(Base64::Decode(cipher)->size() % 16, 0u);
        EXPECT_EQ(enc.DecryptAES(cipher), text);
    }
    // Compares with the text rather than with "", because a wrong key can by chance leave padding
    // that looks valid.
    EXPECT_NE(other.DecryptAES(enc.EncryptAES("secret")), "secret");
}

TEST_F(VornaEncryptionTest, AesDecryptionFailuresAreLoggedAndGiveEmptyText) {
    // Two blocks of a 16-byte text end in a whole padding block (sixteen 0x10); flipping the first block's last
    // byte turns the padding's last byte into 0, which no padding ends with.
    auto cipher = *Base64::Decode(enc.EncryptAES(std::string(16, 'a')));
    // In CBC a bit changed in one cipher block changes the same bit in the next plain block, so
    // 0x10 ^ 0x10 gives 0 there.
    cipher[15] = static_cast<char>(cipher[15] ^ 0x10);
    // "AAAA" is valid Base64 but decodes to three bytes, not a whole block. Empty input counts as
    // a failure too, which makes five entries for five inputs.
    const std::string inputs[] = {"not base64!", "AAAA", "=AAA", "", Base64::Encode(cipher)};
    for (auto& in : inputs) EXPECT_EQ(enc.DecryptAES(in), "") << in;
    EXPECT_EQ(log.Count("DecryptAES error: "), 5);
    EXPECT_TRUE(log.Contains("DecryptAES error: the padding is invalid"));
}

TEST_F(VornaEncryptionTest, RsaOaepOpensWithThePrivateKeyInBothKeyForms) {
    const auto& key = sharedKey();
    // The key is Base64 twice over: the modulus and exponent inside the XML, then the XML as a
    // whole.
    enc.LoadRSA(Base64::Encode("session-1"), Base64::Encode(key.Xml()));
    EXPECT_EQ(enc.Token(), "session-1");
    EXPECT_EQ(enc.rsaModulus(), key.ModulusBase64());
    std::string fromXml = enc.EncryptRSA(enc.Key());
    EXPECT_EQ(key.Decrypt(fromXml), enc.Key());

    VornaEncryption byParts;
    // In this form just the token is wrapped in Base64 once more; the modulus and exponent go in
    // as they are, and no XML is kept.
    byParts.LoadRSA(Base64::Encode("session-2"), key.ModulusBase64(), key.ExponentBase64());
    EXPECT_TRUE(byParts.rsaXml().empty());
    EXPECT_EQ(key.Decrypt(byParts.EncryptRSA("app-id")), "app-id");
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(VornaEncryptionTest, RsaRefusals) {
    const auto& key = sharedKey();
    EXPECT_EQ(enc.EncryptRSA("x"), "");
    EXPECT_TRUE(log.Contains("Session Token or RSA data have not been set"));

    enc.LoadRSA(Base64::Encode("t"), key.ModulusBase64(), key.ExponentBase64());
    // OAEP with SHA-1 takes 42 bytes: a 2048-bit key has 256, so 214 is the longest text. The 256
    // cipher bytes make 344 Base64 characters.
    EXPECT_EQ(enc.EncryptRSA(std::string(214, 'a')).size(), 344u);  // k - 42 bytes still fit a 2048-bit key
    EXPECT_EQ(enc.EncryptRSA(std::string(215, 'a')), "");
    EXPECT_TRUE(log.Contains("Error encrypting RSA: "));

    log.Clear();
    // The unreadable modulus shows up at encryption. Clearing the log first keeps the earlier,
    // identical message from satisfying the check.
    enc.LoadRSA(Base64::Encode("t"), "!!", key.ExponentBase64());
    EXPECT_EQ(enc.EncryptRSA("x"), "");
    EXPECT_TRUE(log.Contains("Error encrypting RSA: "));
}

TEST_F(VornaEncryptionTest, LoadRsaWarnings) {
    enc.LoadRSA("%%%", Base64::Encode(sharedKey().Xml()));
    EXPECT_TRUE(log.Contains("Could not decrypt Session Token: "));
    EXPECT_EQ(enc.Token(), "");
    EXPECT_FALSE(enc.rsaModulus().empty());  // the steps go on
    EXPECT_EQ(enc.EncryptRSA("x"), "");       // without a token RSA refuses

    // The object still holds the XML and modulus of the load above, so the empty values show that
    // a failed load drops the old key.
    enc.LoadRSA(Base64::Encode("t"), "%%%");
    EXPECT_TRUE(log.Contains("Could not decrypt Public Key: "));
    EXPECT_TRUE(enc.rsaXml().empty());
    EXPECT_TRUE(enc.rsaModulus().empty());

    enc.LoadRSA(Base64::Encode("t"), Base64::Encode("<RSAKeyValue><Modulus>x</Exponent>"));
    EXPECT_TRUE(log.Contains("Could not get Modulus and Exponent from the Public Key: "));
    EXPECT_FALSE(enc.rsaXml().empty());  // the XML text is kept
    EXPECT_TRUE(enc.rsaModulus().empty());
    EXPECT_EQ(enc.EncryptRSA("x"), "");
    EXPECT_TRUE(log.Contains("Error encrypting RSA: "));
}

TEST_F(VornaEncryptionTest, XmlKeyReadsFirstElementsAnywhere) {
    const auto& key = sharedKey();
    // The key is found by element name in document order: the nested Modulus comes first and wins
    // over the later one, and the declaration, the comment and the other root name do not matter.
    std::string xml = "<?xml version=\"1.0\"?><!-- key --><Key a='1'><Inner><Modulus>" + key.ModulusBase64() +
                      "</Modulus></Inner><Modulus>ignored</Modulus><Exponent>" + key.ExponentBase64() +
                      "</Exponent></Key>";
    enc.LoadRSA(Base64::Encode("t"), Base64::Encode(xml));
    EXPECT_EQ(enc.rsaModulus(), key.ModulusBase64());
    EXPECT_EQ(enc.rsaExponent(), key.ExponentBase64());
    EXPECT_EQ(key.Decrypt(enc.EncryptRSA("hello")), "hello");
}

TEST_F(VornaEncryptionTest, DecryptResponse) {
    auto envelope = [&](const std::string& plain, const std::string& t) {
        return "{\"d\":\"" + enc.EncryptAES(plain) + "\",\"t\":\"" + t + "\"}";
    };
    std::string good = envelope("{\"success\":true}", "2024-05-01 10:20:30");

    EXPECT_EQ(enc.DecryptResponse(good, nullptr).text, good);
    VornaServerInfo info;
    // Until the server info announces encryption, even a well-formed envelope is returned
    // untouched.
    EXPECT_EQ(enc.DecryptResponse(good, &info).text, good);  // plain replies while not announced

    info.responseEncrypted = true;
    auto opened = enc.DecryptResponse(good, &info);
    EXPECT_EQ(opened.text, "{\"success\":true}");
    EXPECT_EQ(opened.error, "");
    // Opening a reply also stores its "t" value as the server's time.
    EXPECT_EQ(info.time.month(), 5);
    EXPECT_EQ(info.time.second(), 30);

    const std::string refused[] = {
        "{\"success\":true}",
        "[1]",
        "",
        "{\"t\":\"2024-05-01 10:20:30\"}",
        envelope("x", "2024-5-01 10:20:30"),
        "{\"d\":\"AAAA\",\"t\":\"2024-05-01 10:20:30\"}",  // not whole blocks: never opens
    };
    // The first entry is a plain success: once encryption is announced it is refused, whereas the
    // plain failure further down is let through.
    for (auto& r : refused) {
        auto reply = enc.DecryptResponse(r, &info);
        EXPECT_EQ(reply.text, "") << r;
        EXPECT_EQ(reply.error, "invalid reply") << r;
    }
    EXPECT_EQ(info.time.second(), 30);

    // A refusal the service sends plain, since it does not know the session's key, reaches the caller as it is.
    const std::string plainRefusal = "{\"success\":false,\"message\":\"Invalid session\"}";
    auto refusal = enc.DecryptResponse(plainRefusal, &info);
    EXPECT_EQ(refusal.text, plainRefusal);
    EXPECT_EQ(refusal.error, "");
}
