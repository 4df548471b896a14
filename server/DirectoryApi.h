#pragma once

#include "server/Reply.h"
#include "server/Request.h"
#include "server/ServiceContext.h"

namespace server {

/// "users.php" directory actions, open to any session: "load" (by "Ids" or "Usernames"), "search" (paged, by
/// name part, e-mail, presence and custom-data conditions), "random" and "search_platform". Every record is the
/// public form: no session token, e-mail or platform identity of anyone. Guests are listed to nobody but
/// themselves.
class DirectoryApi {
 public:
  static constexpr size_t kMaxItems = 100;

  explicit DirectoryApi(ServiceContext& context) : context_(context) {}

  /// True for the actions this class answers.
  static bool Handles(const std::string& action);
  Json Handle(const Request& request);

 private:
  Json Load(const Request& request);
  Json Search(const Request& request);
  Json Random(const Request& request);
  Json SearchPlatform(const Request& request);

  ServiceContext& context_;
};

}  // namespace server
