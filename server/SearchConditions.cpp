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

/// The condition on PostgreSQL, where the custom data is read as JSONB: values compare as JSON values (a number
/// with numbers, a text with texts), a JSON null as missing, and "%" matches the value's text ignoring case, as
/// SQLite's LIKE does.
std::string PostgresCondition(const std::string& op, const SqlValue& value) {
  if (op == "%") return "(a.custom_data::jsonb ->> ?) ILIKE ? ESCAPE ''";
  std::string sqlOp = op == "=" ? "IS NOT DISTINCT FROM" : op == "!" ? "IS DISTINCT FROM" : Operators().at(op);
  const char* type = std::holds_alternative<int64_t>(value) ? "bigint"
                     : std::holds_alternative<double>(value) ? "float8"
                                                             : "text";
  return "NULLIF(a.custom_data::jsonb -> ?, 'null') " + sqlOp + " to_jsonb(?::" + type + ")";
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

std::string AddCustomDataConditions(const std::string& json, SqlFilter& filter, Dialect dialect) {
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
    SqlValue value = ConditionValue(condition.value("value", Json()), op == "%");
    if (dialect == Dialect::kPostgres) {
      filter.And(PostgresCondition(op, value), {key, value});
      continue;
    }
    // Quoting the key makes dots and blanks part of the name; the key check keeps quotes out of it.
    filter.And("json_extract(a.custom_data, ?) " + sqlOp->second + " ?", {"$.\"" + key + "\"", value});
  }
  return "";
}

}  // namespace server
