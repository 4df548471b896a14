#pragma once

#include "TestClient.h"

#include <string>

namespace server_test {

/// Sets the account's balance as an older client does: no "TicketFrom", no "ChangeId".
inline Json PutTicket(TestClient& c, int64_t id, int ticket) {
  return c.Call("users.php", "update",
                {{"Id", std::to_string(id)}, {"CustomData", Json{{"ticket", ticket}}.dump()}, {"AppCustomData", "{}"}});
}
/// Changes the balance from `from` to `to`, as the client does, with the change id `changeId` unless empty.
inline Json ChangeTicket(TestClient& c, int64_t id, const std::string& from, int to, const std::string& changeId) {
  Fields fields{{"Id", std::to_string(id)},
                {"CustomData", Json{{"ticket", to}}.dump()},
                {"AppCustomData", "{}"},
                {"TicketFrom", from}};
  if (!changeId.empty()) fields.emplace_back("ChangeId", changeId);
  return c.Call("users.php", "update", fields);
}
inline int Ticket(const Json& reply) { return TestClient::Message(reply)["CustomData"]["ticket"].get<int>(); }
inline int Balance(TestClient& c) { return Ticket(c.Ping()); }

}  // namespace server_test
