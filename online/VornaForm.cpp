/*
 * Collects the text and binary fields of one request and builds the post form from them. The
 * constructor seeds the text fields and callers add more by name. GetForm encodes the text fields
 * as one JSON object, encrypts it and attaches the binary fields as files. It uses the token and
 * key held at the moment of the call, so a form already built keeps the older values.
 */
#include "online/VornaForm.h"

#include <algorithm>
#include <cctype>

#include "online/Base64.h"
#include "online/MiniJSON.h"
#include "online/VornaEncryption.h"

namespace online {
namespace {

bool isEnglish(std::string_view language) {
    // The length must be exactly two: "EN" matches, but "en-US" does not and is sent as "lang".
    return language.size() == 2 && std::tolower(static_cast<unsigned char>(language[0])) == 'e' &&
           std::tolower(static_cast<unsigned char>(language[1])) == 'n';
}

bool isPng(const std::vector<std::uint8_t>& content) {
    static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size test comes first because std::equal reads eight bytes without checking where the
    // content ends.
    return content.size() >= 8 && std::equal(signature, signature + 8, content.begin());
}

}  // namespace

VornaForm::VornaForm(std::string_view appId, std::string_view appSecret, DateTime now) : now(now) {
    AddField("app_id", appId);
    AddField("app_secret", appSecret);
    AddField("sig_time", std::to_string(now.ticks));
}

void VornaForm::AddField(std::string_view fieldName, std::string_view value) {
    if (fieldName.empty()) return;
    textData.Set(std::string(fieldName), std::string(value));
}

void VornaForm::AddBinaryData(std::string_view fieldName, std::vector<std::uint8_t> content) {
    if (fieldName.empty()) return;
    for (auto& [name, data] : binaryData) {
        if (name == fieldName) {
            data = std::move(content);
            return;
        }
    }
    binaryData.emplace_back(std::string(fieldName), std::move(content));
}

std::string VornaForm::GetField(std::string_view fieldName) const {
    auto v = textData.Find(fieldName);
    return v ? *v : "";
}

std::vector<std::uint8_t> VornaForm::GetBinaryField(std::string_view fieldName) const {
    for (auto& [name, data] : binaryData)
        if (name == fieldName) return data;
    return {};
}

engine::WebForm VornaForm::GetForm(const VornaEncryption& encryption, std::string_view language) const {
    engine::WebForm form;
    form.AddField("token", Base64::Encode(encryption.Token()));
    if (!isEnglish(language)) form.AddField("lang", language.empty() ? "en" : std::string(language));
    form.AddField("data", encryption.EncryptAES(*MiniJSON::jsonEncode(textData)));
    for (auto& [name, content] : binaryData) {
        // The bytes decide the type, not the name: "shot" becomes "shot.png" with a PNG signature,
        // else "shot.dat".
        bool png = isPng(content);
        form.AddBinaryData(name, content, name + (png ? ".png" : ".dat"), png ? "image/png" : "application/octet-stream");
    }
    return form;
}

}  // namespace online
