#pragma once

#include "server/Account.h"
#include "server/Accounts.h"
#include "server/Reply.h"

#include <string>

namespace server {

/// The account's JSON form for anyone: "Id", "Username", "LastSeen", "CustomData", "AppCustomData". Another
/// account's e-mail, platform identities and session token are never part of it.
Json PublicRecord(const Account& account);

/// The account's JSON form for its own session: the public form with "Email", "Platforms" and, when the session
/// is logged in to it, "GUID" = the session's login token.
Json OwnRecord(const Account& account, const std::vector<PlatformLink>& platforms, const std::string& loginToken);

/// A stored custom-data text as a JSON object (an empty one should the text ever be damaged).
Json CustomDataObject(const std::string& text);

}  // namespace server
