/*
 * Remembers which change ids an account has already had applied, and puts ticket values into one
 * text form that can be compared. Has looks an id up and Record stores it, both on the calling
 * thread's connection, so they take part in whatever transaction that thread has open. TicketText
 * reads the ticket out of custom data and passes string values on to NormalTicket, so a whole
 * number ends in the same decimal text whichever way it was written.
 */
#include "server/AppliedChanges.h"

#include "server/Dates.h"
#include "server/Reply.h"
#include "server/TextParse.h"

#include <cmath>

namespace server {

bool AppliedChanges::Has(int64_t accountId, const std::string& changeId) {
  auto row = db_.Query("SELECT 1 FROM applied_changes WHERE account_id = ?1 AND change_id = ?2",
                       {accountId, changeId});
  return row.Step();
}

void AppliedChanges::Record(int64_t accountId, const std::string& changeId) {
  db_.Run("INSERT INTO applied_changes (account_id, change_id, applied) VALUES (?1, ?2, ?3)",
          {accountId, changeId, Now()});
  // Trimmed now and then rather than at every change: an account keeps between kKept and kKept + 99 ids.
  if (db_.LastInsertId() % 100 != 0) return;
  db_.Run("DELETE FROM applied_changes WHERE account_id = ?1 AND id NOT IN "
          "(SELECT id FROM applied_changes WHERE account_id = ?1 ORDER BY id DESC LIMIT ?2)",
          {accountId, kKept});
}

std::string CheckChangeId(std::string_view id) {
  if (id.empty() || id.size() > kMaxChangeIdBytes) return "Invalid ChangeId";
  for (char c : id) {
    bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
                   c == '_' || c == '.' || c == ':';
    if (!allowed) return "Invalid ChangeId";
  }
  return "";
}

std::string NormalTicket(std::string_view ticketFrom) {
  if (auto whole = ParseInt(ticketFrom)) return std::to_string(*whole);
  return std::string(ticketFrom);
}

std::string TicketText(std::string_view customData) {
  // Parsing without exceptions: malformed text gives a discarded value, which is not an object and
  // so counts as having no ticket.
  Json data = Json::parse(customData, nullptr, false);
  if (!data.is_object() || !data.contains("ticket")) return "";
  const Json& ticket = data["ticket"];
  if (ticket.is_number_integer()) return std::to_string(ticket.get<int64_t>());
  if (ticket.is_number_float()) {
    double value = ticket.get<double>();
    // The bound lies below 2^53, where a double still holds every whole number exactly. 5.0
    // becomes "5", while 5.5 falls through to its JSON text.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9e15)
      return std::to_string(static_cast<int64_t>(value));
  }
  if (ticket.is_string()) return NormalTicket(ticket.get<std::string>());
  return JsonText(ticket);
}

}  // namespace server
