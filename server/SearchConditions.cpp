#include "server/SearchConditions.h"

#include "server/JsonRead.h"
#include "server/TextParse.h"

#include <cctype>
#include <map>

namespace server {

namespace {

constexpr size_t kMaxConditions = 16;
constexpr size_t kMaxKeyBytes = 64;

const std::map<std::string, std::string>& Operators() {
  static const std::map<std::string, std::string> ops{{"=", "IS"}, {"!", "IS NOT"}, {"%", "LIKE"}, {">", ">"},
                                                      {">=", ">="}, {"<", "<"},      {"<=", "<="}};
  return ops;
}

bool ValidKey(const std::string& key) {
  if (key.empty() || key.size() > kMaxKeyBytes) return false;
  for (char c : key)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-' || c == '.'))
      return false;
  return true;
}

SqlValue ConditionValue(const Json& value, bool pattern) {
  if (value.is_null()) return nullptr;
  std::string text = value.is_string() ? value.get<std::string>() : JsonText(value);
  if (pattern) return text;
  if (auto whole = ParseInt(text)) return *whole;
  if (auto number = ParseNumber(text)) return *number;
  return text;
}

}  // namespace

void SqlFilter::And(const std::string& condition, std::vector<SqlValue> conditionValues) {
  sql += " AND (" + condition + ")";
  for (auto& v : conditionValues) values.push_back(std::move(v));
}

std::string AddCustomDataConditions(const std::string& json, SqlFilter& filter) {
  Json list = ParseJson(json);
  if (!list.is_array() || list.size() > kMaxConditions) return "Invalid search conditions";
  for (const auto& condition : list) {
    if (!condition.is_object() || !condition.contains("key") || !condition["key"].is_string())
      return "Invalid search conditions";
    std::string key = condition["key"];
    if (!ValidKey(key)) return "Invalid search key";
    std::string op = condition.contains("op") && condition["op"].is_string() ? condition["op"].get<std::string>()
                                                                              : "=";
    auto sqlOp = Operators().find(op);
    if (sqlOp == Operators().end()) return "Invalid search operator";
    // Quoting the key makes dots and blanks part of the name; the key check keeps quotes out of it.
    filter.And("json_extract(a.custom_data, ?) " + sqlOp->second + " ?",
               {"$.\"" + key + "\"", ConditionValue(condition.value("value", Json()), op == "%")});
  }
  return "";
}

}  // namespace server
