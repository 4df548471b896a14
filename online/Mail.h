#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "online/DateTime.h"
#include "online/JsonValue.h"
#include "online/MailCount.h"
#include "online/User.h"
#include "online/UserGroup.h"

namespace online {

/// The mailbox a list request asks for ("Type").
enum class eMailList : int { Received = 0, Sent = 1, Both = 2, Unread = 3 };

class Mail;
using MailPtr = std::shared_ptr<Mail>;
/// One entry of the conversations list: the other user, or a group.
using MailConversation = std::variant<UserPtr, UserGroupPtr>;

/// A mail of the service ("mail.php") and the mail operations. The service acts for the account whose session the
/// envelope carries, so a user sees and changes only its own mailbox. The operations need a VornaManager; they
/// answer once, from the request pipe. Loaded mails are held by std::shared_ptr.
class Mail : public std::enable_shared_from_this<Mail> {
public:
    using ResultCallback = std::function<void(bool success, const std::string& error)>;
    /// `error` is "" when the list was read, else the transport's error, the service's reason or
    /// VornaReply::InvalidReply.
    using ListCallback = std::function<void(std::vector<MailPtr> mails, int total, int pages, const std::string& error)>;
    using ConversationsCallback =
        std::function<void(std::vector<MailConversation> conversations, int total, const std::string& error)>;
    using CountCallback = std::function<void(std::vector<MailCount> counts, const std::string& error)>;
    using Factory = std::function<MailPtr()>;

    Mail() = default;
    virtual ~Mail() = default;

    std::int64_t id = 0;
    DateTime sendDate = DateTime::MinValue();
    /// The minimum date while unread.
    DateTime readDate = DateTime::MinValue();
    std::string subject;
    std::string message;
    bool isPublic = false;
    /// May be null.
    UserPtr fromUser;
    /// May be null; set when sent to a user.
    UserPtr toUser;
    std::int64_t idGroup = 0;
    /// May be null; set when sent to a group.
    UserGroupPtr toGroup;

    bool isRead() const { return readDate != DateTime::MinValue(); }

    /// Decodes a mail's JSON object and applies FromHashtable; other text changes nothing.
    virtual void FromJson(std::string_view json);
    /// Applies the keys present and not none; a date that is not exactly "yyyy-MM-dd HH:mm:ss" gives the minimum
    /// date, so an empty or foreign "ReadDate" reads as unread.
    virtual void FromHashtable(const JsonTable* table);

    /// One page of a mailbox; `factory` makes the mails (a subclass), plain Mail otherwise.
    static void Load(eMailList listType, int pageNumber, int limit, ListCallback callback, const Factory& factory = {});
    /// As Load, filtered by recipient, sender and group (0 for any; always sent).
    static void Load(eMailList listType, std::int64_t idRecipient, std::int64_t idSender, std::int64_t idGroup,
                     int pageNumber, int limit, ListCallback callback, const Factory& factory = {});
    template <class T>
    static void Load(eMailList listType, int pageNumber, int limit, ListCallback callback) {
        Load(listType, pageNumber, limit, std::move(callback), [] { return std::make_shared<T>(); });
    }

    static void Send(std::int64_t recipientId, std::string_view subject, std::string_view message, bool isPublic,
                     ResultCallback callback);
    static void Send(const std::vector<std::int64_t>& recipientsId, std::string_view subject, std::string_view message,
                     bool isPublic, ResultCallback callback);
    static void Send(std::string_view recipientUsername, std::string_view subject, std::string_view message,
                     bool isPublic, ResultCallback callback);
    static void Send(const std::vector<std::string>& recipientsUsername, std::string_view subject,
                     std::string_view message, bool isPublic, ResultCallback callback);
    static void SendMailToGroup(std::int64_t groupId, std::string_view subject, std::string_view message,
                                bool isPublic, ResultCallback callback);

    static void Read(std::int64_t idMail, ResultCallback callback);
    /// Marks read everything from these senders and groups.
    static void Read(const std::vector<std::int64_t>& idSenders, const std::vector<std::int64_t>& idGroups,
                     ResultCallback callback);
    static void Unread(std::int64_t idMail, ResultCallback callback);
    static void Delete(std::int64_t idMail, ResultCallback callback);
    static void LoadConversations(ConversationsCallback callback);
    static void Count(const std::vector<std::int64_t>& idUsers, const std::vector<std::int64_t>& idGroups,
                      CountCallback callback);

    /// Marks this mail read; on success `readDate` becomes the local time now.
    void Read(ResultCallback callback);
    /// Marks this mail unread; on success `readDate` goes back to the minimum date.
    void Unread(ResultCallback callback);
    /// Deletes this mail on the service; nothing changes here.
    virtual void Delete(ResultCallback callback);

private:
    static void Send(std::int64_t groupId, const std::vector<std::int64_t>& ids, const std::vector<std::string>& names,
                     std::string_view subject, std::string_view message, bool isPublic, ResultCallback callback);
};

}  // namespace online
