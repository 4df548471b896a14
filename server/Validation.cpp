/*
 * Checks text sent by clients before it is stored, measuring sizes in bytes, so a name in a
 * multi-byte encoding reaches its limit with fewer characters.
 */
#include "server/Validation.h"

#include "server/JsonRead.h"

namespace server {

namespace {

bool HasControl(std::string_view text) {
  // The unsigned type matters: where char is signed, a UTF-8 byte such as 0xC3 would be negative,
  // fall below 0x20 and be refused.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

}  // namespace

std::string CheckUsername(std::string_view name) {
  if (name.empty()) return "Missing username";
  if (name.size() > kMaxNameBytes || HasControl(name)) return "Invalid username";
  return "";
}

std::string CheckEmail(std::string_view email) {
  if (email.size() > kMaxEmailBytes || HasControl(email) || email.find('@') == std::string_view::npos)
    return "Invalid e-mail address";
  return "";
}

std::string CheckNewPassword(std::string_view digest) {
  if (digest.empty()) return "Missing password";
  if (digest.size() > kMaxDigestBytes) return "Invalid password";
  return "";
}

std::string CheckPlatform(std::string_view key, std::string_view id) {
  if (key.empty() || id.empty()) return "Missing platform key or id";
  if (key.size() > kMaxPlatformBytes || id.size() > kMaxPlatformBytes || HasControl(key) || HasControl(id))
    return "Invalid platform key or id";
  return "";
}

std::optional<std::string> ParseCustomData(std::string_view field, std::string_view text, std::string& error) {
  error.clear();
  // Size and depth are tested on the raw text, so input that is too long or too deep does not
  // reach ParseJson.
  if (text.size() > kMaxCustomDataBytes)
    error = std::string(field) + " too long (at most " + std::to_string(kMaxCustomDataBytes) + " bytes)";
  else if (!NestsWithin(text, kMaxCustomDataDepth))
    error = std::string(field) + " nested too deeply (at most " + std::to_string(kMaxCustomDataDepth) + " levels)";
  Json value = error.empty() ? ParseJson(text) : Json();
  if (error.empty() && !value.is_object()) error = "Invalid " + std::string(field);
  if (!error.empty()) return std::nullopt;
  // Written out from the parsed value, so the stored text is the JSON writer's form and not the
  // client's own spacing.
  return JsonText(value);
}

}  // namespace server
