#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/WebForm.h"
#include "online/DateTime.h"
#include "online/OrderedTextMap.h"

namespace online {

class VornaEncryption;

/// The fields of one request to the service. The text fields travel only inside the AES-encrypted JSON object
/// "data"; binary fields go as file parts. Made by VornaManager::CreateForm.
class VornaForm {
public:
    /// Starts the text fields with "app_id", "app_secret" and "sig_time" (ticks of `now`).
    VornaForm(std::string_view appId, std::string_view appSecret, DateTime now = DateTime::Now());

    DateTime now;
    OrderedTextMap textData;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> binaryData;

    /// An empty name is ignored; a name already present keeps its place and takes the new value.
    void AddField(std::string_view fieldName, std::string_view value);
    void AddBinaryData(std::string_view fieldName, std::vector<std::uint8_t> content);
    std::string GetField(std::string_view fieldName) const;
    std::vector<std::uint8_t> GetBinaryField(std::string_view fieldName) const;

    /// The post form: "token" (Base64 of the session token), "lang" unless the language is "en" in any letter case
    /// ("en" when it is empty), "data" (the encrypted JSON of the text fields), then one file part per binary field.
    engine::WebForm GetForm(const VornaEncryption& encryption, std::string_view language) const;
};

}  // namespace online
