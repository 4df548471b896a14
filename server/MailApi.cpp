/*
 * Answers the mail actions of a logged-in session. Handle settles whose mailbox it is and passes
 * that account id on, so the handlers never take the owner from a request field. Each handler
 * checks its fields, lets a Mailbox made for that owner do the storage work, and turns rows into
 * JSON with the helpers above it. Failures return at once as a Fail reply.
 */
#include "server/MailApi.h"

#include "server/Accounts.h"
#include "server/Groups.h"
#include "server/Mailbox.h"
#include "server/Paging.h"
#include "server/TextParse.h"
#include "server/UserRecord.h"

#include <algorithm>

namespace server {

namespace {

// Gives empty text for an id without an account, so a mail whose sender or recipient is gone still
// appears in a list.
std::string UserText(Accounts& accounts, int64_t id) {
  auto account = accounts.ById(id);
  return account ? JsonText(PublicRecord(*account)) : "";
}

/// A group as mail carries it; with its members (the first `kMaxRecipients`) when `withMembers` is set.
Json GroupRecord(Database& db, const Group& group, bool withMembers) {
  Json record{{"Id", group.id}, {"Name", group.name}, {"IdOwner", group.ownerId},
              {"CustomData", CustomDataObject(group.customData)}};
  // "Owner" is left out when there is no owner id or its account is not found; it holds text,
  // while "Users" holds an array of records.
  if (group.ownerId > 0)
    if (auto owner = Accounts(db).ById(group.ownerId)) record["Owner"] = JsonText(PublicRecord(*owner));
  if (withMembers) {
    Json users = Json::array();
    for (const Account& member : Groups(db).Members(group.id, int64_t(MailApi::kMaxRecipients)))
      users.push_back(PublicRecord(member));
    record["Users"] = std::move(users);
  }
  return record;
}

}  // namespace

Json MailApi::Handle(const Request& request) {
  int64_t own = request.session.accountId;
  if (own == 0) return Fail("Not logged in");
  // A session can outlive its account, so the id is looked up again before any action runs.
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

// A missing or unreadable "Type" counts as 0, the received mails, and the other ids as 0, which
// filters nothing.
Json MailApi::List(const Request& request, int64_t own) {
  Mailbox::Filter filter{int(request.IntField("Type").value_or(0)), request.IntField("IdRecipient").value_or(0),
                         request.IntField("IdSender").value_or(0), request.IntField("IdGroup").value_or(0)};
  Paging paging = Paging::Read(request);
  Mailbox mailbox(context_.db, own);
  auto total = mailbox.Count(filter);
  // Count comes first because it alone reports a bad type; Page would just give an empty list.
  if (!total) return Fail("Invalid mailbox type");
  Accounts accounts(context_.db);
  Groups groups(context_.db);
  Json results = Json::array();
  for (const MailRow& mail : mailbox.Page(filter, paging.limit, paging.offset())) {
    Json item{{"Id", mail.id},
              {"Subject", mail.subject},
              {"Message", mail.message},
              {"SendDate", mail.sendDate},
              {"ReadDate", mail.readDate},
              {"IsPublic", mail.isPublic ? "true" : "false"},
              {"From", UserText(accounts, mail.senderId)},
              {"To", UserText(accounts, mail.recipientId)},
              {"IdGroup", mail.groupId}};
    // Mail to users has group id 0 and skips the lookup. When the group is not found, "ToGroup" is
    // left out but "IdGroup" stays.
    if (auto group = mail.groupId > 0 ? groups.ById(mail.groupId) : std::nullopt)
      item["ToGroup"] = GroupRecord(context_.db, *group, false);
    results.push_back(std::move(item));
  }
  return PagedList(*total, paging.limit, std::move(results));
}

// Everything is checked before the one call that stores, so a refused request leaves no mail
// behind. A group id above 0 takes precedence, and "Id" and "Username" are then not read.
Json MailApi::Send(const Request& request, int64_t own) {
  std::string subject = request.Field("Subject"), message = request.Field("Message");
  // Both limits count bytes, so text with multi-byte characters reaches them with fewer
  // characters.
  if (subject.size() > kMaxSubjectBytes || message.size() > kMaxMessageBytes) return Fail("Mail too long");
  bool isPublic = request.Field("IsPublic") == "1";
  Mailbox mailbox(context_.db, own);
  if (int64_t groupId = request.IntField("IdGroup").value_or(0); groupId > 0) {
    Groups groups(context_.db);
    if (!groups.ById(groupId)) return Fail("Unknown group");
    if (!groups.IsMember(groupId, own)) return Fail("You are not a member of this group");
    std::vector<int64_t> members = groups.MemberIds(groupId);
    // The sender gets no copy. A group's only member thus sends to an empty list, which stores
    // nothing and still answers Ok.
    std::erase(members, own);
    mailbox.Send(members, subject, message, isPublic, groupId);
    return Ok();
  }
  Accounts accounts(context_.db);
  std::vector<int64_t> recipients;
  // The mere presence of "Id" decides: "Username" is then ignored, even if "Id" is empty.
  bool byId = request.Has("Id");
  std::vector<std::string> items = SplitList(request.Field(byId ? "Id" : "Username"));
  if (items.empty()) return Fail("No recipient");
  // Counted before duplicates are dropped, so 101 items naming one account are refused.
  if (items.size() > kMaxRecipients) return Fail("Too many recipients");
  for (const auto& item : items) {
    std::optional<Account> account;
    if (byId) {
      auto id = ParseInt(item);
      if (!id) return Fail("Invalid recipient id");
      account = accounts.ById(*id);
    } else {
      account = accounts.ByName(item);
    }
    if (!account) return Fail("User not found: " + item);
    // Compares account ids rather than the given items, so two items that find the same account
    // yield one copy.
    if (std::find(recipients.begin(), recipients.end(), account->id) == recipients.end())
      recipients.push_back(account->id);
  }
  // The reply is Ok even if recipients ignore the sender; Mailbox::Send skips them without
  // telling.
  mailbox.Send(recipients, subject, message, isPublic, 0);
  return Ok();
}

Json MailApi::MarkRead(const Request& request, int64_t own, bool read) {
  auto id = request.IntField("Id");
  if (!id) return Fail("Missing mail Id");
  Mailbox mailbox(context_.db, own);
  // For "read", Id -1 means all unread mail of the listed senders and groups. For "unread" it has
  // no special meaning and is looked up like any mail id.
  if (read && *id == -1) {
    auto senders = ParseIdList(request.Field("IdSender"));
    auto groups = ParseIdList(request.Field("IdGroup"));
    // The size limit also bounds the number of placeholders in the SQL that MarkAllRead builds.
    if (!senders || senders->size() > kMaxRecipients) return Fail("Invalid IdSender");
    if (!groups || groups->size() > kMaxRecipients) return Fail("Invalid IdGroup");
    mailbox.MarkAllRead(*senders, *groups);
    return Ok();
  }
  if (!mailbox.Mark(*id, read)) return Fail("Mail not found");
  return Ok();
}

Json MailApi::Delete(const Request& request, int64_t own) {
  auto id = request.IntField("Id");
  if (!id) return Fail("Missing mail Id");
  if (!Mailbox(context_.db, own).Delete(*id)) return Fail("Mail not found");
  return Ok();
}

Json MailApi::Conversations(int64_t own) {
  Accounts accounts(context_.db);
  Groups groups(context_.db);
  Json results = Json::array();
  for (const ConversationRow& conversation : Mailbox(context_.db, own).Conversations()) {
    if (conversation.groupId > 0) {
      // Conversations whose group or account is no longer found are skipped, so the result can be
      // shorter than the mailbox's own list.
      if (auto group = groups.ById(conversation.groupId))
        results.push_back(GroupRecord(context_.db, *group, true));
    } else if (auto account = accounts.ById(conversation.otherId)) {
      results.push_back(PublicRecord(*account));
    }
  }
  // Read before the list is moved away. Passing it as the limit too presents all conversations as
  // a single page.
  int64_t total = int64_t(results.size());
  return PagedList(total, total, std::move(results));
}

// Answers with a bare array, not a paged list. Without sender ids every sender of direct mail is
// counted, whereas groups are counted only when named.
Json MailApi::Count(const Request& request, int64_t own) {
  auto senders = ParseIdList(request.Field("IdSender"));
  auto groups = ParseIdList(request.Field("IdGroup"));
  if (!senders || !groups || senders->size() > kMaxRecipients || groups->size() > kMaxRecipients)
    return Fail("Invalid IdSender or IdGroup");
  Json counts = Json::array();
  for (const MailCountRow& count : Mailbox(context_.db, own).Counts(*senders, *groups))
    counts.push_back(
        {{"IdSender", count.senderId}, {"IdGroup", count.groupId}, {"Read", count.read}, {"Unread", count.unread}});
  return counts;
}

}  // namespace server
