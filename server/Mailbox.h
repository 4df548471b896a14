#pragma once

#include "server/Account.h"
#include "server/Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

/// One stored mail as its recipient holds it.
struct MailRow {
  int64_t id = 0;
  std::string subject, message, sendDate, readDate;
  bool isPublic = false;
  int64_t senderId = 0, recipientId = 0;
  /// The group it was sent to; 0 for a mail to users.
  int64_t groupId = 0;
};

/// Read and unread mails of one mailbox from one sender (`groupId` 0) or one group (`senderId` 0).
struct MailCountRow {
  int64_t senderId = 0, groupId = 0, read = 0, unread = 0;
};

/// One conversation of a mailbox: another account (`groupId` 0) or a group (`otherId` 0).
struct ConversationRow {
  int64_t otherId = 0, groupId = 0;
};

/// The mail of one account. A mail is kept once per recipient and goes when both its sender and its recipient
/// have deleted it.
class Mailbox {
 public:
  /// Which mails a list shows: received 0, sent 1, both 2, unread received 3; and, where above 0, only those
  /// to `recipientId`, from `senderId` or of the group `groupId`.
  struct Filter {
    int type = 0;
    int64_t recipientId = 0, senderId = 0, groupId = 0;
  };

  Mailbox(Database& db, int64_t owner) : db_(db), owner_(owner) {}

  /// The number of mails the filter shows; none for a type outside 0 to 3.
  std::optional<int64_t> Count(const Filter& filter);
  /// One page of them, newest first.
  std::vector<MailRow> Page(const Filter& filter, int64_t limit, int64_t offset);

  /// Stores the mail once per recipient, leaving out those who ignore the owner, in one transaction.
  void Send(const std::vector<int64_t>& recipients, const std::string& subject, const std::string& message,
            bool isPublic, int64_t groupId);
  /// Marks a received mail read (keeping the first read date) or unread; false when it is not in the mailbox.
  bool Mark(int64_t mailId, bool read);
  /// Marks read every unread received mail from these senders (mails to users) and of these groups.
  void MarkAllRead(const std::vector<int64_t>& senders, const std::vector<int64_t>& groups);
  /// Removes the mail from the owner's side; false when the owner neither sent nor received it.
  bool Delete(int64_t mailId);

  /// The accounts and groups the owner exchanged mail with, latest first.
  std::vector<ConversationRow> Conversations();
  /// Received mail to users counted per sender (only these senders, when any are given), then mail of each given
  /// group, in the order given.
  std::vector<MailCountRow> Counts(const std::vector<int64_t>& senders, const std::vector<int64_t>& groups);

 private:
  Database& db_;
  int64_t owner_;
};

}  // namespace server
