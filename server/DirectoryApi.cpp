/*
 * Finds accounts by id, name, search conditions, chance or platform identity, and answers with
 * their public records. Load and SearchPlatform look accounts up one by one, pass them through
 * Listed and drop repeats with a set. Search and Random collect conditions and their values in a
 * SqlFilter and let the database choose, with guests excluded in the SQL itself. Limits on list
 * lengths and counts keep a single request from asking for too much.
 */
#include "server/DirectoryApi.h"

#include "server/Accounts.h"
#include "server/Dates.h"
#include "server/Paging.h"
#include "server/SearchConditions.h"
#include "server/TextParse.h"
#include "server/UserRecord.h"

#include <set>

namespace server {

namespace {

/// LIKE pattern matching `text` anywhere, with its own "%", "_" and "\" taken literally.
std::string ContainsPattern(const std::string& text) {
  std::string pattern = "%";
  for (char c : text) {
    // "a_b" becomes "%a\_b%", so the underscore matches only itself. The query has to name the
    // backslash in an ESCAPE clause, since SQLite has no escape character by default.
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

/// Guests are listed to themselves only: their names are not for others to find.
bool Listed(const Account& account, const Request& request) {
  return !account.guest || account.id == request.session.accountId;
}

Json Records(Statement& rows) {
  Json results = Json::array();
  while (rows.Step()) results.push_back(PublicRecord(Accounts::Read(rows)));
  return results;
}

}  // namespace

bool DirectoryApi::Handles(const std::string& action) {
  return action == "load" || action == "search" || action == "random" || action == "search_platform";
}

Json DirectoryApi::Handle(const Request& request) {
  std::string action = request.action();
  if (action == "load") return Load(request);
  if (action == "search") return Search(request);
  if (action == "random") return Random(request);
  if (action == "search_platform") return SearchPlatform(request);
  return Fail("Unknown action");
}

Json DirectoryApi::Load(const Request& request) {
  // When the request has Ids, Usernames is not looked at.
  bool byId = request.Has("Ids");
  std::vector<std::string> items = SplitList(request.Field(byId ? "Ids" : "Usernames"));
  if (items.empty()) return Fail("Missing Ids or Usernames");
  if (items.size() > kMaxItems) return Fail("Too many users asked for");
  Accounts accounts(context_.db);
  Json results = Json::array();
  std::set<int64_t> seen;
  // An id that is not a number fails the whole request, while an unknown account or another's
  // guest account is just left out, so the answer can be shorter than the list.
  for (const auto& item : items) {
    std::optional<Account> account;
    if (!byId) account = accounts.ByName(item);
    else if (auto id = ParseInt(item)) account = accounts.ById(*id);
    else return Fail("Invalid Ids");
    // The insert comes last and reports false for an id already seen, so an account named twice is
    // returned once, at its first place.
    if (account && Listed(*account, request) && seen.insert(account->id).second)
      results.push_back(PublicRecord(*account));
  }
  return Ok(JsonText(results));
}

Json DirectoryApi::Search(const Request& request) {
  SqlFilter filter;
  // This condition is always there, so the WHERE clause is never empty.
  filter.And("a.is_guest = 0");
  if (std::string name = request.Field("Username"); !name.empty())
    filter.And("a.username LIKE ? ESCAPE '\\'", {ContainsPattern(name)});
  if (std::string email = request.Field("Email"); !email.empty())
    filter.And("a.email = ? COLLATE NOCASE", {email});
  if (request.Field("Online") == "1") {
    auto since = std::chrono::system_clock::now() - std::chrono::seconds(context_.settings.onlineSeconds);
    // The bound is text in FormatDate's fixed-width form, whose alphabetical order is also time
    // order. With onlineSeconds at 300 and the time 12:00:00, accounts seen since 11:55:00 match.
    filter.And("a.last_seen >= ?", {FormatDate(since)});
  }
  if (std::string conditions = request.Field("CustomData"); !conditions.empty())
    if (auto error = AddCustomDataConditions(conditions, filter, context_.db.dialect()); !error.empty())
      return Fail(error);
  Paging paging = Paging::Read(request);

  // Counted with the same filter but without limit or offset, so the total covers all matches and
  // not just this page.
  auto count = context_.db.Query("SELECT COUNT(*) FROM accounts a WHERE " + filter.sql, filter.values);
  count.Step();
  int64_t total = count.Int(0);
  std::vector<SqlValue> values = filter.values;
  // Limit and offset go after the filter's values because plain "?" marks are numbered in the
  // order they stand in the SQL. The fixed order by id makes the pages fit together: without it,
  // rows could repeat or go missing between them.
  values.push_back(paging.limit);
  values.push_back(paging.offset());
  auto rows = context_.db.Query(std::string("SELECT ") + Accounts::kColumns + " FROM accounts a WHERE " +
                                    filter.sql + " ORDER BY a.id LIMIT ? OFFSET ?",
                                values);
  return PagedList(total, paging.limit, Records(rows));
}

Json DirectoryApi::Random(const Request& request) {
  SqlFilter filter;
  // Without a login the session's account id is 0, which no account has, so this leaves nobody
  // out.
  filter.And("a.id <> ? AND a.is_guest = 0", {request.session.accountId});
  if (std::string conditions = request.Field("CustomData"); !conditions.empty())
    if (auto error = AddCustomDataConditions(conditions, filter, context_.db.dialect()); !error.empty())
      return Fail(error);
  // A missing Count means 1; 0 and -5 are raised to 1, and 500 is cut to 100.
  int64_t count = std::clamp<int64_t>(request.IntField("Count").value_or(1), 1, int64_t(kMaxItems));
  std::vector<SqlValue> values = filter.values;
  values.emplace_back(count);
  // All matches are shuffled before the limit applies, so no account comes twice, and fewer
  // matches than asked for give a shorter list.
  auto rows = context_.db.Query(std::string("SELECT ") + Accounts::kColumns + " FROM accounts a WHERE " +
                                    filter.sql + " ORDER BY random() LIMIT ?",
                                values);
  Json results = Records(rows);
  int64_t found = int64_t(results.size());
  return PagedList(found, found, std::move(results));
}

Json DirectoryApi::SearchPlatform(const Request& request) {
  std::vector<std::string> keys = SplitList(request.Field("PlatformKeys"));
  std::vector<std::string> ids = SplitList(request.Field("PlatformIds"));
  // Keys and ids belong together by position, so lists of different length cannot be paired. Two
  // empty lists pass and give an empty result, where Load would report an error.
  if (keys.size() != ids.size()) return Fail("Platform keys and ids differ in number");
  if (keys.size() > kMaxItems) return Fail("Too many platform accounts asked for");
  Accounts accounts(context_.db);
  Json results = Json::array();
  std::set<int64_t> seen;
  for (size_t i = 0; i < keys.size(); ++i)
    if (auto account = accounts.ByPlatform(keys[i], ids[i]);
        account && Listed(*account, request) && seen.insert(account->id).second)
      results.push_back(PublicRecord(*account));
  // Identities without a listed account are skipped, so the total counts the records returned, not
  // the pairs asked for.
  int64_t found = int64_t(results.size());
  return PagedList(found, found, std::move(results));
}

}  // namespace server
