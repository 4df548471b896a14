/*
 * Checks how a request form turns its fields into a post: text fields are packed as JSON,
 * encrypted into "data" and sent beside the token, while binary fields become file parts. Each
 * test fills a form, builds it with GetForm and looks at the resulting fields or files. The
 * encryption object that built a post must also open it again, since it holds the key and the
 * token.
 */
#include <gtest/gtest.h>

#include "online/Base64.h"
#include "online/MiniJSON.h"
#include "online/VornaEncryption.h"
#include "online/VornaForm.h"

using namespace online;

namespace {

// The "data" field of a post form opened again, as its members in order.
std::vector<std::pair<std::string, std::string>> openData(const engine::WebForm& form, const VornaEncryption& enc) {
    // The form must have a "data" field, as the result of Find is dereferenced unchecked. Text
    // that is no JSON object gives an empty list, which the caller's size check catches.
    auto table = MiniJSON::jsonDecode(enc.DecryptAES(*form.Find("data"))).table();
    std::vector<std::pair<std::string, std::string>> members;
    if (table)
        for (auto& [k, v] : *table) members.emplace_back(k, v.ToText());
    return members;
}

}  // namespace

TEST(VornaForm, CredentialsAndTimeComeFirstInData) {
    VornaEncryption enc;
    VornaForm form("app", "secret", DateTime::FromParts(2024, 1, 1));
    form.AddField("action", "ping");
    auto post = form.GetForm(enc, "en");
    auto members = openData(post, enc);
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0], (std::pair<std::string, std::string>("app_id", "app")));
    EXPECT_EQ(members[1], (std::pair<std::string, std::string>("app_secret", "secret")));
    // Ticks are 100 ns steps since year 1: 738885 days times 864000000000 ticks a day.
    EXPECT_EQ(members[2], (std::pair<std::string, std::string>("sig_time", "638396640000000000")));
    EXPECT_EQ(members[3], (std::pair<std::string, std::string>("action", "ping")));
    // The text fields travel only inside "data".
    ASSERT_EQ(post.fields().size(), 2u);
    EXPECT_EQ(post.fields()[0].name, "token");
    EXPECT_EQ(post.fields()[1].name, "data");
}

TEST(VornaForm, FieldRules) {
    VornaForm form("a", "s");
    form.AddField("x", "1");
    form.AddField("y", "2");
    form.AddField("x", "3");
    form.AddField("", "dropped");
    form.AddField("empty", "");
    EXPECT_EQ(form.GetField("x"), "3");
    EXPECT_EQ(form.GetField("unknown"), "");
    EXPECT_EQ(form.GetField(""), "");
    std::vector<std::string> names;
    for (auto& [k, v] : form.textData) names.push_back(k);
    // Setting "x" again replaced its value but kept its place before "y". An empty name is
    // dropped, an empty value is kept.
    EXPECT_EQ(names, (std::vector<std::string>{"app_id", "app_secret", "sig_time", "x", "y", "empty"}));
    EXPECT_TRUE(form.GetBinaryField("none").empty());
}

TEST(VornaForm, LanguageAndToken) {
    VornaEncryption enc;
    VornaForm form("a", "s");
    struct Case {
        const char* language;
        const char* lang;  // null: no "lang" field
    };
    // English in either case is left unsaid, an empty language is sent as "en", and others go out
    // as written.
    const Case cases[] = {{"en", nullptr}, {"EN", nullptr}, {"eN", nullptr}, {"", "en"}, {"it", "it"}, {"De", "De"}};
    for (auto& c : cases) {
        auto post = form.GetForm(enc, c.language);
        auto lang = post.Find("lang");
        if (c.lang) {
            ASSERT_TRUE(lang) << c.language;
            EXPECT_EQ(*lang, c.lang);
            // "lang" takes index 1, where "data" stands when there is no "lang".
            EXPECT_EQ(post.fields()[1].name, "lang");
        } else {
            EXPECT_FALSE(lang) << c.language;
        }
    }
    EXPECT_EQ(*form.GetForm(enc, "en").Find("token"), "");
    enc.SetToken("abc");
    EXPECT_EQ(*form.GetForm(enc, "en").Find("token"), Base64::Encode("abc"));
}

TEST(VornaForm, BinaryFieldsBecomeFilePartsNamedByContent) {
    VornaEncryption enc;
    VornaForm form("a", "s");
    // The first eight bytes are the PNG signature, which decides both extension and type; {1, 2,
    // 3} has none and falls back to "dat".
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2};
    form.AddBinaryData("shot", png);
    form.AddBinaryData("blob", {1, 2, 3});
    form.AddBinaryData("shot", png);
    form.AddBinaryData("", {9});
    auto post = form.GetForm(enc, "en");
    ASSERT_TRUE(post.isMultipart());
    // Four calls leave two parts: the second "shot" adds none and the empty name is dropped.
    ASSERT_EQ(post.files().size(), 2u);
    EXPECT_EQ(post.files()[0].fileName, "shot.png");
    EXPECT_EQ(post.files()[0].mimeType, "image/png");
    EXPECT_EQ(post.files()[1].fileName, "blob.dat");
    EXPECT_EQ(post.files()[1].mimeType, "application/octet-stream");
    EXPECT_EQ(post.files()[1].content, (std::vector<std::uint8_t>{1, 2, 3}));
}
