/*
 * Builds the JSON forms of an account, the own record starting from the public one, so a field
 * added to PublicRecord appears in both while private fields must be added in OwnRecord alone.
 */
#include "server/UserRecord.h"

#include "server/JsonRead.h"

namespace server {

Json CustomDataObject(const std::string& text) {
  Json value = ParseJson(text);
  // Valid JSON of another kind, such as [1] or 5, also becomes {}.
  return value.is_object() ? value : Json::object();
}

Json PublicRecord(const Account& account) {
  Json record{{"Id", account.id}, {"Username", account.username}};
  if (!account.lastSeen.empty()) record["LastSeen"] = account.lastSeen;
  record["CustomData"] = CustomDataObject(account.customData);
  record["AppCustomData"] = CustomDataObject(account.appCustomData);
  return record;
}

Json OwnRecord(const Account& account, const std::vector<PlatformLink>& platforms, const std::string& loginToken) {
  Json record = PublicRecord(account);
  if (!loginToken.empty()) record["GUID"] = loginToken;
  if (!account.email.empty()) record["Email"] = account.email;
  Json links = Json::array();
  for (const auto& [key, id] : platforms) links.push_back({{"PlatformKey", key}, {"PlatformId", id}});
  record["Platforms"] = std::move(links);
  return record;
}

}  // namespace server
