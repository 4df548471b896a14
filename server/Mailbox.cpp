/*
 * Keeps the mail table for one owner, whose id is bound into the queries so that only mail the
 * owner sent or received is reached. Each row is one recipient's copy with a deleted flag for
 * either side, and a row is removed once both are set. A NULL read_date means unread and a NULL
 * group_id means mail to a user; the lists, counts and marks all rest on these two. Count and Page
 * share ListFilter, so a total always matches its pages.
 */
#include "server/Mailbox.h"

#include "server/ContactsApi.h"
#include "server/Dates.h"
#include "server/SearchConditions.h"

namespace server {

namespace {

// Page reads these by position, 0 to 8, so a change of order here must be made there too.
constexpr const char* kMailColumns =
    "m.id, m.subject, m.message, m.send_date, m.read_date, m.is_public, m.sender_id, m.recipient_id, m.group_id";
constexpr const char* kReceived = "m.recipient_id = ? AND m.recipient_deleted = 0";
constexpr const char* kSent = "m.sender_id = ? AND m.sender_deleted = 0";

// For example, 3 gives "?, ?, ?". Zero gives empty text, so callers leave out the IN condition
// when a list is empty.
std::string Placeholders(size_t count) {
  std::string marks;
  for (size_t i = 0; i < count; ++i) marks += i ? ", ?" : "?";
  return marks;
}

std::vector<SqlValue> Values(const std::vector<int64_t>& ids) { return {ids.begin(), ids.end()}; }

/// False for a type outside 0 to 3.
bool ListFilter(const Mailbox::Filter& f, int64_t own, SqlFilter& filter) {
  // Values are added in the order of their bare "?" marks. Type 2 therefore passes the owner
  // twice, once for each condition.
  switch (f.type) {
    case 0: filter.And(kReceived, {own}); break;
    case 1: filter.And(kSent, {own}); break;
    case 2: filter.And(std::string("(") + kReceived + ") OR (" + kSent + ")", {own, own}); break;
    case 3: filter.And(std::string(kReceived) + " AND m.read_date IS NULL", {own}); break;
    default: return false;
  }
  if (f.recipientId > 0) filter.And("m.recipient_id = ?", {f.recipientId});
  if (f.senderId > 0) filter.And("m.sender_id = ?", {f.senderId});
  if (f.groupId > 0) filter.And("m.group_id = ?", {f.groupId});
  return true;
}

}  // namespace

std::optional<int64_t> Mailbox::Count(const Filter& f) {
  SqlFilter filter;
  if (!ListFilter(f, owner_, filter)) return std::nullopt;
  auto count = db_.Query("SELECT COUNT(*) FROM mail m WHERE " + filter.sql, filter.values);
  // COUNT without GROUP BY yields exactly one row, so the result of Step needs no check.
  count.Step();
  return count.Int(0);
}

std::vector<MailRow> Mailbox::Page(const Filter& f, int64_t limit, int64_t offset) {
  std::vector<MailRow> mails;
  SqlFilter filter;
  if (!ListFilter(f, owner_, filter)) return mails;
  // The limit and offset go after the filter's values because their marks come last in the
  // statement.
  std::vector<SqlValue> values = filter.values;
  values.emplace_back(limit);
  values.emplace_back(offset);
  auto rows = db_.Query(std::string("SELECT ") + kMailColumns + " FROM mail m WHERE " + filter.sql +
                            " ORDER BY m.send_date DESC, m.id DESC LIMIT ? OFFSET ?",
                        values);
  while (rows.Step())
    mails.push_back({rows.Int(0), rows.Text(1), rows.Text(2), rows.Text(3), rows.Text(4), rows.Int(5) != 0,
                     rows.Int(6), rows.Int(7), rows.IsNull(8) ? 0 : rows.Int(8)});
  return mails;
}

void Mailbox::Send(const std::vector<int64_t>& recipients, const std::string& subject, const std::string& message,
                   bool isPublic, int64_t groupId) {
  // Taken once, so that all copies of a mail carry the same date.
  std::string now = Now();
  Transaction transaction(db_);
  for (int64_t recipient : recipients) {
    // The ignore entry belongs to the recipient: it is the recipient's contact row about the
    // sender, not the reverse.
    auto ignores = db_.Query("SELECT 1 FROM contacts WHERE owner_id = ?1 AND other_id = ?2 AND state = ?3",
                             {recipient, owner_, int64_t(ContactsApi::kIgnore)});
    if (ignores.Step()) continue;
    // The last value is the group, left NULL for mail to users; storing 0 instead would hide the
    // mail from queries that test group_id IS NULL.
    std::vector<SqlValue> row{owner_, recipient, subject, message, int64_t(isPublic), now, nullptr};
    if (groupId > 0) row[6] = groupId;
    db_.Run("INSERT INTO mail (sender_id, recipient_id, subject, message, is_public, send_date, group_id) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
            row);
  }
  transaction.Commit();
}

bool Mailbox::Mark(int64_t mailId, bool read) {
  // Only the recipient's undeleted copy qualifies, so a sender cannot change the mark. The UPDATE
  // below goes by id alone and relies on this check.
  auto mine = db_.Query("SELECT read_date FROM mail WHERE id = ?1 AND recipient_id = ?2 AND recipient_deleted = 0",
                        {mailId, owner_});
  if (!mine.Step()) return false;
  // Reading again keeps the first read date.
  if (read && !mine.IsNull(0)) return true;
  db_.Run("UPDATE mail SET read_date = ?2 WHERE id = ?1", {mailId, read ? SqlValue(Now()) : SqlValue(nullptr)});
  return true;
}

void Mailbox::MarkAllRead(const std::vector<int64_t>& senders, const std::vector<int64_t>& groups) {
  // Runs the same update for each list. The NULL test in the first condition keeps a sender's
  // group mail unread when only that sender is named. Senders 4 and 9 give "group_id IS NULL AND
  // sender_id IN (?, ?)", with the date and the owner bound ahead of them.
  for (auto [ids, condition] : {std::pair{&senders, "group_id IS NULL AND sender_id"},
                                std::pair{&groups, "group_id"}}) {
    if (ids->empty()) continue;
    std::vector<SqlValue> values{Now(), owner_};
    values.insert(values.end(), ids->begin(), ids->end());
    db_.Run("UPDATE mail SET read_date = ? WHERE recipient_id = ? AND recipient_deleted = 0 AND read_date IS NULL "
            "AND " + std::string(condition) + " IN (" + Placeholders(ids->size()) + ")",
            values);
  }
}

// An owner who mailed themselves matches both updates, so that mail goes at once. Repeating a
// delete while the other side keeps the mail still returns true, since an UPDATE counts the rows
// it matches even if the flag was already set.
bool Mailbox::Delete(int64_t mailId) {
  Transaction transaction(db_);
  db_.Run("UPDATE mail SET recipient_deleted = 1 WHERE id = ?1 AND recipient_id = ?2", {mailId, owner_});
  // Read before the next statement runs, which replaces the count.
  int changed = db_.Changes();
  db_.Run("UPDATE mail SET sender_deleted = 1 WHERE id = ?1 AND sender_id = ?2", {mailId, owner_});
  changed += db_.Changes();
  if (changed == 0) return false;
  db_.Run("DELETE FROM mail WHERE id = ?1 AND sender_deleted = 1 AND recipient_deleted = 1", {mailId});
  transaction.Commit();
  return true;
}

// Rows are grouped by the pair of other account and group. For owner 5, mails from 5 to 8 and from
// 8 to 5 both fall under (8, 0), and any mail in group 3 under (0, 3). The highest id settles the
// order of conversations with equal dates.
std::vector<ConversationRow> Mailbox::Conversations() {
  // A mail to a group belongs to the group's conversation; any other to the other account's.
  auto rows = db_.Query(
      "SELECT CASE WHEN m.group_id IS NOT NULL THEN 0 WHEN m.sender_id = ?1 THEN m.recipient_id ELSE m.sender_id END"
      " AS other, COALESCE(m.group_id, 0) AS grp, MAX(m.send_date) AS last, MAX(m.id) AS newest FROM mail m"
      " WHERE (m.sender_id = ?1 AND m.sender_deleted = 0) OR (m.recipient_id = ?1 AND m.recipient_deleted = 0)"
      " GROUP BY other, grp ORDER BY last DESC, newest DESC",
      {owner_});
  std::vector<ConversationRow> conversations;
  while (rows.Step()) conversations.push_back({rows.Int(0), rows.Int(1)});
  return conversations;
}

std::vector<MailCountRow> Mailbox::Counts(const std::vector<int64_t>& senders, const std::vector<int64_t>& groups) {
  SqlFilter filter;
  filter.And(kReceived, {owner_});
  filter.And("m.group_id IS NULL");
  if (!senders.empty()) filter.And("m.sender_id IN (" + Placeholders(senders.size()) + ")", Values(senders));
  // COUNT of a column skips NULLs, so it gives the read mails: of 5 mails with 2 read, the row
  // says 2 and 3. A sender without mail gets no row.
  auto rows = db_.Query("SELECT m.sender_id, COUNT(m.read_date), COUNT(*) - COUNT(m.read_date) FROM mail m "
                        "WHERE " + filter.sql + " GROUP BY m.sender_id ORDER BY m.sender_id",
                        filter.values);
  std::vector<MailCountRow> counts;
  while (rows.Step()) counts.push_back({rows.Int(0), 0, rows.Int(1), rows.Int(2)});
  // Each group has its own query without GROUP BY, so a group without mail still gets a row, with
  // zeros.
  for (int64_t group : groups) {
    auto row = db_.Query("SELECT COUNT(m.read_date), COUNT(*) - COUNT(m.read_date) "
                         "FROM mail m WHERE m.recipient_id = ?1 AND m.recipient_deleted = 0 AND m.group_id = ?2",
                         {owner_, group});
    row.Step();
    counts.push_back({0, group, row.Int(0), row.Int(1)});
  }
  return counts;
}

}  // namespace server
