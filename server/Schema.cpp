/*
 * Adapts the SQLite-style schema to a dialect by text replacement: the marks first, then, for
 * PostgreSQL, the column types.
 */
#include "server/Schema.h"

#include <regex>

namespace server {

namespace {

std::string Replace(std::string text, const std::string& mark, const std::string& with) {
  // The search resumes after the inserted text, so a replacement that contained its own mark could
  // not loop forever.
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
    text.replace(at, mark.size(), with);
  return text;
}

}  // namespace

std::string SchemaFor(Dialect dialect, const std::string& sql) {
  if (dialect == Dialect::kSqlite)
    return Replace(Replace(sql, "{ID}", "INTEGER PRIMARY KEY AUTOINCREMENT"), "{ROWID}", "");
  std::string out = Replace(Replace(sql, "{ID}", "BIGSERIAL PRIMARY KEY"), "{ROWID}", "\n  rowid BIGSERIAL NOT NULL,");
  // The match stops at a comma or line end, keeping it within one column: "email TEXT COLLATE
  // NOCASE" becomes "email CITEXT".
  out = std::regex_replace(out, std::regex(R"(\bTEXT([^,\n]*) COLLATE NOCASE)"), "CITEXT$1");
  out = std::regex_replace(out, std::regex(R"(\bINTEGER\b)"), "BIGINT");
  return std::regex_replace(out, std::regex(R"(\bREAL\b)"), "DOUBLE PRECISION");
}

}  // namespace server
