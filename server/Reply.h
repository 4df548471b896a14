#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace server {

using Json = nlohmann::json;

/// The reply convention: "success" and "message"; the message is the result on success (a record goes as its
/// JSON text) and the reason on failure.
inline Json Ok(std::string message = "") { return Json{{"success", true}, {"message", std::move(message)}}; }
inline Json Fail(std::string message) { return Json{{"success", false}, {"message", std::move(message)}}; }

/// JSON text of a reply; text that is not valid UTF-8 is written with replacement characters rather than refused.
inline std::string JsonText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

/// A paged list reply: "total" items in "pages" pages of `limit`, this page's items in "results".
inline Json PagedList(int64_t total, int64_t limit, Json results) {
  int64_t pages = limit > 0 ? (total + limit - 1) / limit : (total > 0 ? 1 : 0);
  return Json{{"success", true}, {"total", total}, {"pages", pages}, {"results", std::move(results)}};
}

}  // namespace server
