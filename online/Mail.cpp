/*
 * Sends, lists, counts and marks mail through mail.php and fills Mail records from JSON. A call
 * builds a form with an action name, posts it through one helper and gets the outcome later in a
 * lambda. Plain yes-or-no actions share resultReply, while the list calls decode the reply
 * themselves and hand over records with totals. The Send overloads funnel into one version that
 * picks the kind of recipient. Read and Unread on a mail object also update its readDate, but only
 * after the service reports success.
 */
#include "online/Mail.h"

#include "online/MiniJSON.h"
#include "online/MiniJsonExtensions.h"
#include "online/VornaCall.h"
#include "online/VornaNumbers.h"
#include "online/VornaReply.h"
#include "online/VornaUtils.h"

namespace online {
namespace {

// The comma goes in front of an id once the text is non-empty, so 3, 7 and 9 give "3,7,9" and an
// empty list gives an empty text.
std::string joined(const std::vector<std::int64_t>& ids) {
    std::string out;
    for (auto id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : ",") + name;
    return out;
}

// A user given as the JSON text of a record, or as the record itself.
UserPtr readUser(const JsonValue& value) {
    auto user = std::make_shared<User>();
    if (value.isTable())
        user->FromHashtable(*value.table());
    else
        user->FromJson(value.ToText());
    return user;
}

// Send, read, unread and delete: success, or false with the service's reason.
VornaManager::Callback resultReply(Mail::ResultCallback callback, std::function<void()> onSuccess = {}) {
    // Builds the handler to post. A transport error skips the reply; otherwise the service's
    // success flag decides. A refusal without a message reaches the callback as false with an
    // empty error.
    return [callback, onSuccess](const std::string& text, const std::string& transportError) {
        bool ok = false;
        std::string error = transportError;
        if (error.empty()) {
            auto reply = VornaReply::Read(text);
            ok = reply.success;
            if (!ok && reply.message) error = *reply.message;
        }
        // Runs before the callback, so the callback already sees the updated mail.
        if (ok && onSuccess) onSuccess();
        if (callback) callback(ok, error);
    };
}

void post(const VornaForm& form, VornaManager::Callback handler) {
    VornaCall::Post("mail.php", form, std::move(handler));
}

}  // namespace

void Mail::FromJson(std::string_view json) {
    // Text that does not parse to a table leaves the mail unchanged.
    if (auto table = MiniJsonExtensions::hashtableFromJson(json)) FromHashtable(table.get());
}

void Mail::FromHashtable(const JsonTable* table) {
    if (!table) return;
    // Treats none like a missing key, so either one keeps the field's present value and a mail can
    // be refreshed from a partial record.
    auto present = [&](std::string_view key) -> const JsonValue* {
        auto v = table->Find(key);
        return v && !v->isNull() ? v : nullptr;
    };
    auto date = [](const JsonValue& v, DateTime& field) {
        std::string text = v.ToText();
        // Empty text keeps the old date instead of asking for a default one.
        if (!text.empty()) field = VornaUtils::ToDatetimeOrDefault(text);
    };
    if (auto v = present("Id")) id = VornaNumbers::ToInteger(*v).value_or(0);
    if (auto v = present("Subject")) subject = v->ToText();
    if (auto v = present("Message")) message = v->ToText();
    if (auto v = present("SendDate")) date(*v, sendDate);
    if (auto v = present("ReadDate")) date(*v, readDate);
    // A JSON true prints as "True" and ParseBool ignores case, so booleans and text take the same
    // path. Text that is neither word means false.
    if (auto v = present("IsPublic")) isPublic = ParseBool(v->ToText()).value_or(false);
    if (auto v = present("From")) fromUser = readUser(*v);
    if (auto v = present("To")) toUser = readUser(*v);
    if (auto v = present("IdGroup")) idGroup = VornaNumbers::ToInteger(*v).value_or(0);
    if (auto v = present("ToGroup")) {
        // The local shared pointer keeps the table alive while UserGroup reads it. Text that does
        // not parse hands the constructor a null pointer.
        auto group = v->isTable() ? v->table() : MiniJsonExtensions::hashtableFromJson(v->ToText());
        toGroup = std::make_shared<UserGroup>(group.get());
    }
}

void Mail::Load(eMailList listType, int pageNumber, int limit, ListCallback callback, const Factory& factory) {
    Load(listType, 0, 0, 0, pageNumber, limit, std::move(callback), factory);
}

void Mail::Load(eMailList listType, std::int64_t idRecipient, std::int64_t idSender, std::int64_t idGroup,
                int pageNumber, int limit, ListCallback callback, const Factory& factory) {
    auto form = VornaCall::Form("list");
    form.AddField("Type", std::to_string(static_cast<int>(listType)));
    form.AddField("IdRecipient", std::to_string(idRecipient));
    form.AddField("IdSender", std::to_string(idSender));
    form.AddField("IdGroup", std::to_string(idGroup));
    form.AddField("Limit", std::to_string(limit));
    form.AddField("Page", std::to_string(pageNumber));
    // Callback and factory are captured by copy, since the caller's factory may be gone when the
    // reply arrives.
    post(form, [callback, factory](const std::string& text, const std::string& transportError) {
        std::string error;
        auto reply = VornaReply::ReadList(text, transportError, "total", error);
        std::vector<MailPtr> mails;
        int total = 0, pages = 0;
        if (error.empty()) {
            total = VornaNumbers::ToInt(reply.Find("total"));
            pages = VornaNumbers::ToInt(reply.Find("pages"));
            mails = ReadRecords<Mail>(reply.Find("results"), factory);
        }
        if (callback) callback(std::move(mails), total, pages, error);
    });
}

void Mail::Send(std::int64_t groupId, const std::vector<std::int64_t>& ids, const std::vector<std::string>& names,
                std::string_view subject, std::string_view message, bool isPublic, ResultCallback callback) {
    auto form = VornaCall::Form("send");
    // Only one kind of recipient is sent: the group first, then ids, then names. With groupId 5
    // and ids 3 and 7 the form carries just "IdGroup" 5. With none of them, no recipient field is
    // added.
    if (groupId > 0)
        form.AddField("IdGroup", std::to_string(groupId));
    else if (!ids.empty())
        form.AddField("Id", joined(ids));
    else if (!names.empty())
        form.AddField("Username", joined(names));
    form.AddField("Subject", subject);
    form.AddField("Message", message);
    form.AddField("IsPublic", isPublic ? "1" : "0");
    post(form, resultReply(std::move(callback)));
}

void Mail::Send(std::int64_t recipientId, std::string_view subject, std::string_view message, bool isPublic,
                ResultCallback callback) {
    Send(0, {recipientId}, {}, subject, message, isPublic, std::move(callback));
}

void Mail::Send(const std::vector<std::int64_t>& recipientsId, std::string_view subject, std::string_view message,
                bool isPublic, ResultCallback callback) {
    Send(0, recipientsId, {}, subject, message, isPublic, std::move(callback));
}

void Mail::Send(std::string_view recipientUsername, std::string_view subject, std::string_view message,
                bool isPublic, ResultCallback callback) {
    Send(0, {}, {std::string(recipientUsername)}, subject, message, isPublic, std::move(callback));
}

void Mail::Send(const std::vector<std::string>& recipientsUsername, std::string_view subject,
                std::string_view message, bool isPublic, ResultCallback callback) {
    Send(0, {}, recipientsUsername, subject, message, isPublic, std::move(callback));
}

void Mail::SendMailToGroup(std::int64_t groupId, std::string_view subject, std::string_view message, bool isPublic,
                           ResultCallback callback) {
    // groupId must be above 0; otherwise the common Send finds no recipient and leaves that field
    // out.
    Send(groupId, {}, {}, subject, message, isPublic, std::move(callback));
}

void Mail::Read(std::int64_t idMail, ResultCallback callback) {
    auto form = VornaCall::Form("read");
    form.AddField("Id", std::to_string(idMail));
    post(form, resultReply(std::move(callback)));
}

void Mail::Read(const std::vector<std::int64_t>& idSenders, const std::vector<std::int64_t>& idGroups,
                ResultCallback callback) {
    auto form = VornaCall::Form("read");
    // No single mail is named here: "Id" is -1, and the senders and groups go as comma lists, sent
    // even when empty.
    form.AddField("Id", "-1");
    form.AddField("IdSender", joined(idSenders));
    form.AddField("IdGroup", joined(idGroups));
    post(form, resultReply(std::move(callback)));
}

void Mail::Unread(std::int64_t idMail, ResultCallback callback) {
    auto form = VornaCall::Form("unread");
    form.AddField("Id", std::to_string(idMail));
    post(form, resultReply(std::move(callback)));
}

void Mail::Delete(std::int64_t idMail, ResultCallback callback) {
    auto form = VornaCall::Form("delete");
    form.AddField("Id", std::to_string(idMail));
    post(form, resultReply(std::move(callback)));
}

void Mail::Read(ResultCallback callback) {
    auto self = shared_from_this();
    auto form = VornaCall::Form("read");
    form.AddField("Id", std::to_string(id));
    // Capturing self keeps the mail alive until the reply. readDate takes the local time at which
    // success arrived, not a time from the service; a refusal leaves it alone.
    post(form, resultReply(std::move(callback), [self] { self->readDate = DateTime::Now(); }));
}

void Mail::Unread(ResultCallback callback) {
    auto self = shared_from_this();
    auto form = VornaCall::Form("unread");
    form.AddField("Id", std::to_string(id));
    // The minimum date, which is also the default of a DateTime, takes the place of the read date
    // again.
    post(form, resultReply(std::move(callback), [self] { self->readDate = DateTime::MinValue(); }));
}

// Nothing on this object changes, so only the id is passed and the mail need not outlive the
// request.
void Mail::Delete(ResultCallback callback) { Delete(id, std::move(callback)); }

void Mail::LoadConversations(ConversationsCallback callback) {
    post(VornaCall::Form("list_conv"), [callback](const std::string& text, const std::string& transportError) {
        std::string error;
        auto reply = VornaReply::ReadList(text, transportError, "total", error);
        std::vector<MailConversation> conversations;
        int total = 0;
        if (error.empty()) {
            // total is the service's figure and can differ from the size of the list, which skips
            // entries that are not tables.
            total = VornaNumbers::ToInt(reply.Find("total"));
            if (auto results = reply.Find("results"); results && results->isList())
                for (const JsonValue& element : *results->list()) {
                    if (!element.isTable()) continue;
                    // The "Username" key tells a user from a group; an entry without it is read as
                    // a group.
                    if (element.table()->Contains("Username"))
                        conversations.emplace_back(std::make_shared<User>(*element.table()));
                    else
                        conversations.emplace_back(std::make_shared<UserGroup>(element.table().get()));
                }
        }
        if (callback) callback(std::move(conversations), total, error);
    });
}

void Mail::Count(const std::vector<std::int64_t>& idUsers, const std::vector<std::int64_t>& idGroups,
                 CountCallback callback) {
    auto form = VornaCall::Form("count");
    form.AddField("IdSender", joined(idUsers));
    form.AddField("IdGroup", joined(idGroups));
    post(form, [callback](const std::string& text, const std::string& transportError) {
        std::string error = transportError;
        std::vector<MailCount> counts;
        if (error.empty()) {
            // A successful count is a bare JSON list. Anything else is read as a service reply and
            // ends as an error, even if that reply reports success.
            if (auto entries = MiniJsonExtensions::arrayListFromJson(text)) {
                for (const JsonValue& element : *entries)
                    if (element.isTable()) counts.emplace_back(*element.table());
            } else {
                auto reply = VornaReply::Read(text);
                error = reply.message && !reply.message->empty() ? *reply.message
                                                                 : std::string(VornaReply::InvalidReply);
            }
        }
        if (callback) callback(std::move(counts), error);
    });
}

}  // namespace online
