#pragma once

#include "server/Reply.h"
#include "server/Request.h"
#include "server/ServiceContext.h"

#include <optional>

namespace server {

/// "contacts.php": the session's own contact lists. Each account keeps one state per other account:
///  - `kFriend` (0): both sides are friends;
///  - `kRequest` (1): the other asked to be friends and waits for an answer;
///  - `kPendingRequest` (-1): this account asked and waits;
///  - `kIgnore` (2): this account ignores the other (the other is not told).
/// "save" with Friend or Request asks for friendship, or accepts it when the other asked first; with Ignore it
/// ignores. "delete" drops the relation on both sides, except the other's Ignore. Every action needs a login
/// and reads or changes only the session's own account's contacts.
class ContactsApi {
 public:
  static constexpr int kPendingRequest = -1;
  static constexpr int kFriend = 0;
  static constexpr int kRequest = 1;
  static constexpr int kIgnore = 2;

  explicit ContactsApi(ServiceContext& context) : context_(context) {}

  Json Handle(const Request& request);

 private:
  Json List(const Request& request, int64_t own);
  Json Check(const Request& request, int64_t own);
  Json Save(const Request& request, int64_t own);
  Json Delete(const Request& request, int64_t own);

  std::optional<int> State(int64_t owner, int64_t other);
  void SetState(int64_t owner, int64_t other, int state);
  void Remove(int64_t owner, int64_t other);
  /// The other account of "save" and "delete": "Id" when given, else "Username".
  std::optional<int64_t> Other(const Request& request);

  ServiceContext& context_;
};

}  // namespace server
