#pragma once

#include "server/Schema.h"
#include "server/Statement.h"

#include <string>
#include <vector>

namespace server {

/// A SQL condition with its values, to be bound in order to its "?" placeholders.
struct SqlFilter {
  std::string sql = "1 = 1";
  std::vector<SqlValue> values;

  /// Adds "AND (condition)" with its values.
  void And(const std::string& condition, std::vector<SqlValue> conditionValues = {});
};

/// Turns the directory's custom-data conditions (the JSON text of [{"key", "value", "op"}, ...]) into a filter
/// on the accounts' custom data, whose table alias is "a". Only the operators "=", "!", "%", ">", ">=", "<",
/// "<=" (missing: "=") and keys of letters, digits, " ", "_", "-" and "." are accepted; every key and value
/// reaches SQL as a bound parameter. A value that reads as a number compares as one. The SQL is written for
/// `dialect`, since the two storages read JSON apart. Returns an error text, empty on success.
std::string AddCustomDataConditions(const std::string& json, SqlFilter& filter, Dialect dialect);

}  // namespace server
