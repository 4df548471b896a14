#pragma once

#include "server/Database.h"

#include <string>

namespace server {

/// The news table.
class NewsBoard {
 public:
  explicit NewsBoard(Database& db) : db_(db) {}

  /// Publishes an item now; returns its id.
  int64_t Add(const std::string& subject, const std::string& message, const std::string& url = "");

 private:
  Database& db_;
};

}  // namespace server
