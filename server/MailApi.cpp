#include "server/MailApi.h"

#include "server/Accounts.h"
#include "server/ContactsApi.h"
#include "server/Dates.h"
#include "server/Paging.h"
#include "server/SearchConditions.h"
#include "server/TextParse.h"
#include "server/UserRecord.h"

#include <algorithm>

namespace server {

namespace {

constexpr const char* kMailColumns =
    "m.id, m.subject, m.message, m.send_date, m.read_date, m.is_public, m.sender_id, m.recipient_id";
constexpr const char* kReceived = "m.recipient_id = ? AND m.recipient_deleted = 0";
constexpr const char* kSent = "m.sender_id = ? AND m.sender_deleted = 0";

std::string UserText(Accounts& accounts, int64_t id) {
  auto account = accounts.ById(id);
  return account ? JsonText(PublicRecord(*account)) : "";
}

std::string Placeholders(size_t count) {
  std::string marks;
  for (size_t i = 0; i < count; ++i) marks += i ? ", ?" : "?";
  return marks;
}

}  // namespace

Json MailApi::Handle(const Request& request) {
  int64_t own = request.session.accountId;
  if (own == 0) return Fail("Not logged in");
  std::lock_guard lock(context_.db.mutex());
  if (!Accounts(context_.db).ById(own)) return Fail("Not logged in");
  std::string action = request.action();
  if (action == "list") return List(request, own);
  if (action == "send") return Send(request, own);
  if (action == "read") return MarkRead(request, own, true);
  if (action == "unread") return MarkRead(request, own, false);
  if (action == "delete") return Delete(request, own);
  if (action == "list_conv") return Conversations(own);
  if (action == "count") return Count(request, own);
  return Fail("Unknown action");
}

Json MailApi::List(const Request& request, int64_t own) {
  SqlFilter filter;
  switch (request.IntField("Type").value_or(0)) {
    case 0: filter.And(kReceived, {own}); break;
    case 1: filter.And(kSent, {own}); break;
    case 2: filter.And(std::string("(") + kReceived + ") OR (" + kSent + ")", {own, own}); break;
    case 3: filter.And(std::string(kReceived) + " AND m.read_date IS NULL", {own}); break;
    default: return Fail("Invalid mailbox type");
  }
  if (int64_t recipient = request.IntField("IdRecipient").value_or(0); recipient > 0)
    filter.And("m.recipient_id = ?", {recipient});
  if (int64_t sender = request.IntField("IdSender").value_or(0); sender > 0) filter.And("m.sender_id = ?", {sender});
  if (request.IntField("IdGroup").value_or(0) > 0) filter.And("0");
  Paging paging = Paging::Read(request);

  auto count = context_.db.Query("SELECT COUNT(*) FROM mail m WHERE " + filter.sql, filter.values);
  count.Step();
  int64_t total = count.Int(0);
  std::vector<SqlValue> values = filter.values;
  values.push_back(paging.limit);
  values.push_back(paging.offset());
  auto rows = context_.db.Query(std::string("SELECT ") + kMailColumns + " FROM mail m WHERE " + filter.sql +
                                    " ORDER BY m.send_date DESC, m.id DESC LIMIT ? OFFSET ?",
                                values);
  Accounts accounts(context_.db);
  Json results = Json::array();
  while (rows.Step()) {
    results.push_back({{"Id", rows.Int(0)},
                       {"Subject", rows.Text(1)},
                       {"Message", rows.Text(2)},
                       {"SendDate", rows.Text(3)},
                       {"ReadDate", rows.Text(4)},
                       {"IsPublic", rows.Int(5) ? "true" : "false"},
                       {"From", UserText(accounts, rows.Int(6))},
                       {"To", UserText(accounts, rows.Int(7))},
                       {"IdGroup", 0}});
  }
  return PagedList(total, paging.limit, std::move(results));
}

Json MailApi::Send(const Request& request, int64_t own) {
  std::string subject = request.Field("Subject"), message = request.Field("Message");
  if (subject.size() > kMaxSubjectBytes || message.size() > kMaxMessageBytes) return Fail("Mail too long");
  if (request.IntField("IdGroup").value_or(0) > 0) return Fail("Unknown group");
  Accounts accounts(context_.db);
  std::vector<int64_t> recipients;
  auto add = [&](const std::optional<Account>& account, const std::string& asked) -> std::string {
    if (!account) return "User not found: " + asked;
    if (std::find(recipients.begin(), recipients.end(), account->id) == recipients.end())
      recipients.push_back(account->id);
    return "";
  };
  std::vector<std::string> items = SplitList(request.Field(request.Has("Id") ? "Id" : "Username"));
  if (items.empty()) return Fail("No recipient");
  if (items.size() > kMaxRecipients) return Fail("Too many recipients");
  for (const auto& item : items) {
    std::optional<Account> account;
    if (request.Has("Id")) {
      auto id = ParseInt(item);
      if (!id) return Fail("Invalid recipient id");
      account = accounts.ById(*id);
    } else {
      account = accounts.ByName(item);
    }
    if (auto error = add(account, item); !error.empty()) return Fail(error);
  }
  bool isPublic = request.Field("IsPublic") == "1";
  std::string now = Now();
  Transaction transaction(context_.db);
  for (int64_t recipient : recipients) {
    auto ignores = context_.db.Query("SELECT 1 FROM contacts WHERE owner_id = ?1 AND other_id = ?2 AND state = ?3",
                                     {recipient, own, int64_t(ContactsApi::kIgnore)});
    if (ignores.Step()) continue;
    context_.db.Run("INSERT INTO mail (sender_id, recipient_id, subject, message, is_public, send_date) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                    {own, recipient, subject, message, int64_t(isPublic), now});
  }
  transaction.Commit();
  return Ok();
}

Json MailApi::MarkRead(const Request& request, int64_t own, bool read) {
  SqlValue date = read ? SqlValue(Now()) : SqlValue(nullptr);
  auto id = request.IntField("Id");
  if (!id) return Fail("Missing mail Id");
  if (read && *id == -1) {
    auto senders = ParseIdList(request.Field("IdSender"));
    if (!senders || senders->size() > kMaxRecipients) return Fail("Invalid IdSender");
    if (senders->empty()) return Ok();
    std::vector<SqlValue> values{date, own};
    values.insert(values.end(), senders->begin(), senders->end());
    context_.db.Run("UPDATE mail SET read_date = ? WHERE recipient_id = ? AND recipient_deleted = 0 "
                    "AND read_date IS NULL AND sender_id IN (" + Placeholders(senders->size()) + ")",
                    values);
    return Ok();
  }
  auto mine = context_.db.Query("SELECT read_date FROM mail WHERE id = ?1 AND recipient_id = ?2 "
                                "AND recipient_deleted = 0", {*id, own});
  if (!mine.Step()) return Fail("Mail not found");
  // Reading again keeps the first read date.
  if (read && !mine.IsNull(0)) return Ok();
  context_.db.Run("UPDATE mail SET read_date = ?2 WHERE id = ?1", {*id, date});
  return Ok();
}

Json MailApi::Delete(const Request& request, int64_t own) {
  auto id = request.IntField("Id");
  if (!id) return Fail("Missing mail Id");
  Transaction transaction(context_.db);
  context_.db.Run("UPDATE mail SET recipient_deleted = 1 WHERE id = ?1 AND recipient_id = ?2", {*id, own});
  int changed = context_.db.Changes();
  context_.db.Run("UPDATE mail SET sender_deleted = 1 WHERE id = ?1 AND sender_id = ?2", {*id, own});
  changed += context_.db.Changes();
  if (changed == 0) return Fail("Mail not found");
  context_.db.Run("DELETE FROM mail WHERE id = ?1 AND sender_deleted = 1 AND recipient_deleted = 1", {*id});
  transaction.Commit();
  return Ok();
}

Json MailApi::Conversations(int64_t own) {
  auto rows = context_.db.Query(
      std::string("SELECT ") + Accounts::kColumns +
          " FROM (SELECT CASE WHEN m.sender_id = ?1 THEN m.recipient_id ELSE m.sender_id END AS other,"
          " MAX(m.send_date) AS last FROM mail m"
          " WHERE (m.sender_id = ?1 AND m.sender_deleted = 0) OR (m.recipient_id = ?1 AND m.recipient_deleted = 0)"
          " GROUP BY other) c JOIN accounts a ON a.id = c.other ORDER BY c.last DESC",
      {own});
  Json results = Json::array();
  while (rows.Step()) results.push_back(PublicRecord(Accounts::Read(rows)));
  int64_t total = int64_t(results.size());
  return PagedList(total, total, std::move(results));
}

Json MailApi::Count(const Request& request, int64_t own) {
  auto senders = ParseIdList(request.Field("IdSender"));
  auto groups = ParseIdList(request.Field("IdGroup"));
  if (!senders || !groups || senders->size() > kMaxRecipients || groups->size() > kMaxRecipients)
    return Fail("Invalid IdSender or IdGroup");
  SqlFilter filter;
  filter.And(kReceived, {own});
  if (!senders->empty())
    filter.And("m.sender_id IN (" + Placeholders(senders->size()) + ")",
               std::vector<SqlValue>(senders->begin(), senders->end()));
  auto rows = context_.db.Query("SELECT m.sender_id, SUM(m.read_date IS NOT NULL), SUM(m.read_date IS NULL) "
                                "FROM mail m WHERE " + filter.sql + " GROUP BY m.sender_id ORDER BY m.sender_id",
                                filter.values);
  Json counts = Json::array();
  while (rows.Step())
    counts.push_back({{"IdSender", rows.Int(0)}, {"IdGroup", 0}, {"Read", rows.Int(1)}, {"Unread", rows.Int(2)}});
  for (int64_t group : *groups) counts.push_back({{"IdSender", 0}, {"IdGroup", group}, {"Read", 0}, {"Unread", 0}});
  return counts;
}

}  // namespace server
