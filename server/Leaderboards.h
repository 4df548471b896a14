#pragma once

#include "server/Database.h"

#include <optional>
#include <string>

namespace server {

struct Leaderboard {
  int64_t id = 0;
  std::string code, title, description;
};

/// The leaderboards table.
class Leaderboards {
 public:
  explicit Leaderboards(Database& db) : db_(db) {}

  /// The new leaderboard's id; 0 when the code is taken.
  int64_t Add(const std::string& code, const std::string& title, const std::string& description = "");
  /// By numeric id, else by code.
  std::optional<Leaderboard> Find(const std::string& idOrCode);
  std::optional<Leaderboard> ById(int64_t id);

 private:
  Database& db_;
};

}  // namespace server
