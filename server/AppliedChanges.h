#pragma once

#include "server/Database.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

inline constexpr size_t kMaxChangeIdBytes = 64;

/// The ids of the balance changes an account's updates carried ("ChangeId"), so that a change sent again after
/// its reply was lost is applied once. The newest `kKept` of each account are kept. Used inside the transaction
/// that applies the change.
class AppliedChanges {
 public:
  static constexpr int64_t kKept = 1000;

  explicit AppliedChanges(Database& db) : db_(db) {}

  bool Has(int64_t accountId, const std::string& changeId);
  void Record(int64_t accountId, const std::string& changeId);

 private:
  Database& db_;
};

/// The error text for a "ChangeId" the service does not take, empty when it is acceptable: 1 to 64 letters,
/// digits and "-", "_", ".", ":".
std::string CheckChangeId(std::string_view id);

/// The account's "ticket" in its custom-data JSON text, as "TicketFrom" names it: the decimal text of a whole
/// number, "" when the table has no "ticket", else the value's JSON text.
std::string TicketText(std::string_view customData);
/// A "TicketFrom" value written the same way (a whole number as its plain decimal text).
std::string NormalTicket(std::string_view ticketFrom);

}  // namespace server
