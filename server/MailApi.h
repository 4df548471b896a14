#pragma once

#include "server/Reply.h"
#include "server/Request.h"
#include "server/ServiceContext.h"

namespace server {

/// "mail.php": the session's own mailbox; every action needs a login. A mail is kept once per recipient, and
/// goes when both its sender and its recipient have deleted it. Recipients who ignore the sender do not get it.
/// A member of a user group may mail the group ("IdGroup"): every other member gets the mail, which carries the
/// group ("IdGroup", "ToGroup"); lists, counts and read marks take groups as well as senders, and a group is one
/// conversation of its members.
class MailApi {
 public:
  static constexpr size_t kMaxRecipients = 100;
  static constexpr size_t kMaxSubjectBytes = 200;
  static constexpr size_t kMaxMessageBytes = 10000;

  explicit MailApi(ServiceContext& context) : context_(context) {}

  Json Handle(const Request& request);

 private:
  Json List(const Request& request, int64_t own);
  Json Send(const Request& request, int64_t own);
  Json MarkRead(const Request& request, int64_t own, bool read);
  Json Delete(const Request& request, int64_t own);
  Json Conversations(int64_t own);
  Json Count(const Request& request, int64_t own);

  ServiceContext& context_;
};

}  // namespace server
