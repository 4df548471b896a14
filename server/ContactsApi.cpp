/*
 * Answers contact-list requests for a logged-in account and keeps the two rows, one per direction,
 * that describe a pair of accounts. Handle makes sure the session's account still exists before it
 * picks the action. Save and Delete find the other account through Other, then read and change
 * both rows inside one transaction; List and Check only read. A missing row means no relation,
 * which State reports as no value.
 */
#include "server/ContactsApi.h"

#include "server/Accounts.h"
#include "server/TextParse.h"
#include "server/UserRecord.h"

namespace server {

Json ContactsApi::Handle(const Request& request) {
  int64_t own = request.session.accountId;
  std::string action = request.action();
  if (own == 0) return Fail("Not logged in");
  if (!Accounts(context_.db).ById(own)) return Fail("Not logged in");
  if (action == "list") return List(request, own);
  if (action == "check") return Check(request, own);
  if (action == "save") return Save(request, own);
  if (action == "delete") return Delete(request, own);
  return Fail("Unknown action");
}

std::optional<int> ContactsApi::State(int64_t owner, int64_t other) {
  auto row = context_.db.Query("SELECT state FROM contacts WHERE owner_id = ?1 AND other_id = ?2", {owner, other});
  if (!row.Step()) return std::nullopt;
  return int(row.Int(0));
}

void ContactsApi::SetState(int64_t owner, int64_t other, int state) {
  context_.db.Run("INSERT INTO contacts (owner_id, other_id, state) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (owner_id, other_id) DO UPDATE SET state = excluded.state",
                  {owner, other, int64_t(state)});
}

void ContactsApi::Remove(int64_t owner, int64_t other) {
  context_.db.Run("DELETE FROM contacts WHERE owner_id = ?1 AND other_id = ?2", {owner, other});
}

std::optional<int64_t> ContactsApi::Other(const Request& request) {
  Accounts accounts(context_.db);
  std::optional<Account> account;
  // A given Id decides alone: when it is not a number or fits no account, the Username is not
  // tried.
  if (std::string id = request.Field("Id"); !id.empty()) {
    if (auto number = ParseInt(id)) account = accounts.ById(*number);
  } else if (std::string name = request.Field("Username"); !name.empty()) {
    account = accounts.ByName(name);
  }
  if (!account) return std::nullopt;
  return account->id;
}

Json ContactsApi::List(const Request& request, int64_t own) {
  // A missing Id has no value, which is unequal to any account id, so it is refused as well.
  if (request.IntField("Id") != own) return Fail("You can only list your own contacts");
  auto state = request.IntField("State");
  if (!state || *state < kPendingRequest || *state > kIgnore) return Fail("Invalid contact state");
  auto rows = context_.db.Query(std::string("SELECT ") + Accounts::kColumns +
                                    " FROM contacts c JOIN accounts a ON a.id = c.other_id"
                                    " WHERE c.owner_id = ?1 AND c.state = ?2 ORDER BY a.username",
                                {own, *state});
  Json results = Json::array();
  while (rows.Step()) results.push_back(PublicRecord(Accounts::Read(rows)));
  // Everything goes out in one page, so the number found serves as both total and page size.
  int64_t total = int64_t(results.size());
  return PagedList(total, total, std::move(results));
}

Json ContactsApi::Check(const Request& request, int64_t own) {
  // One field carries either an id or an account name.
  std::string target = request.Field("Id");
  if (target.empty()) return Fail("Missing user Id or Username");
  Accounts accounts(context_.db);
  std::optional<Account> other;
  // An account name made of digits can still be found: the text is tried as an id first, then as a
  // name when no account has that id.
  if (auto id = ParseInt(target)) other = accounts.ById(*id);
  if (!other) other = accounts.ByName(target);
  if (!other) return Fail("User not found");
  Json message{{"User", PublicRecord(*other)}};
  if (auto state = State(own, other->id)) message["State"] = *state;
  return Json{{"success", true}, {"message", std::move(message)}};
}

Json ContactsApi::Save(const Request& request, int64_t own) {
  auto other = Other(request);
  if (!other) return Fail("User not found");
  if (*other == own) return Fail("You cannot be your own contact");
  auto state = request.IntField("State");
  // The pending state cannot be asked for; it only arises below as the asker's side of a request.
  if (!state || (*state != kFriend && *state != kRequest && *state != kIgnore)) return Fail("Invalid contact state");
  Transaction transaction(context_.db);
  // Read after the transaction has begun, so that two accounts asking each other at the same
  // moment cannot both find an empty relation and miss the other's request.
  std::optional<int> mine = State(own, *other), theirs = State(*other, own);
  if (*state == kIgnore) {
    SetState(own, *other, kIgnore);
    // Only a friendship is taken from the other side. A request of theirs stays pending in their
    // list, so nothing there shows that they are ignored.
    if (theirs == kFriend) Remove(*other, own);
  } else if (mine == kRequest) {
    // The other asked first, so Friend and Request both accept: rows 1 and -1 both become 0.
    SetState(own, *other, kFriend);
    SetState(*other, own, kFriend);
  } else if (mine != kFriend) {
    SetState(own, *other, kPendingRequest);
    // An Ignore on the other side stays untouched, and the asker just sees a pending request.
    if (theirs != kIgnore) SetState(*other, own, kRequest);
  }
  transaction.Commit();
  return Ok();
}

Json ContactsApi::Delete(const Request& request, int64_t own) {
  auto other = Other(request);
  if (!other) return Fail("User not found");
  Transaction transaction(context_.db);
  Remove(own, *other);
  // The other's Ignore outlives the deletion, so the relation cannot be reset from this side.
  if (State(*other, own) != kIgnore) Remove(*other, own);
  transaction.Commit();
  return Ok();
}

}  // namespace server
