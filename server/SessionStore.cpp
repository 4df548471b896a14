/*
 * Keeps sessions as database rows and resolves tokens to them. A row in session_tokens points at a
 * session, so the handshake token and the login tokens lead to the same place. Create makes both
 * rows, Authorize installs the key once, BindAccount adds a login token and sets the account, and
 * the unbinding methods clear the account again. Find hands out a copy, whose id and stored
 * sig_time TakeSigTime then needs. The last_use column decides both when Find treats a session as
 * lapsed and what Prune deletes.
 */
#include "server/SessionStore.h"

#include "server/SecureRandom.h"

#include <mutex>
#include <utility>

namespace server {

namespace {

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

template <size_t N>
std::string Hex(const std::array<unsigned char, N>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Accepts only the lowercase form that `Hex` writes, exactly two digits per byte. On false,
// `bytes` may already be partly overwritten, so the result must be checked before they are used.
template <size_t N>
bool FromHex(const std::string& text, std::array<unsigned char, N>& bytes) {
  if (text.size() != 2 * N) return false;
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  for (size_t i = 0; i < N; ++i) {
    int hi = digit(text[2 * i]), lo = digit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  return true;
}

/// The session row a token names: id, handshake token, key, IV, account, login token, last use, last sig_time.
constexpr const char* kFindSql =
    "SELECT s.id, s.handshake_token, s.aes_key, s.aes_iv, s.account_id, s.login_token, s.last_use, s.last_sig_time "
    "FROM session_tokens t JOIN sessions s ON s.id = t.session_id WHERE t.token = ?1";

/// The id and handshake token of the session `token` names.
std::optional<std::pair<int64_t, std::string>> SessionOf(Database& db, const std::string& token) {
  auto row = db.Query("SELECT s.id, s.handshake_token FROM session_tokens t JOIN sessions s ON s.id = t.session_id "
                      "WHERE t.token = ?1",
                      {token});
  if (!row.Step()) return std::nullopt;
  return std::pair{row.Int(0), row.Text(1)};
}

}  // namespace

SessionStore::SessionStore(Database& db)
    : db_(db), sigTimes_(db.dialect() == Dialect::kSqlite ? std::make_unique<SigTimes>(db) : nullptr) {}

std::string SessionStore::Create() {
  int64_t now = NowSeconds();
  Prune(now);
  std::string token = RandomHex(32);
  Transaction transaction(db_);
  db_.Run("INSERT INTO sessions (handshake_token, last_use) VALUES (?1, ?2)", {token, now});
  // The argument is evaluated before this insert runs, so it is still the id of the session row
  // above.
  db_.Run("INSERT INTO session_tokens (token, session_id) VALUES (?1, ?2)", {token, db_.LastInsertId()});
  transaction.Commit();
  return token;
}

bool SessionStore::Authorize(const std::string& handshakeToken, const AesKey& aes) {
  // One statement, so two racing "authorize" requests cannot both install a key.
  db_.Run("UPDATE sessions SET aes_key = ?2, aes_iv = ?3, last_use = ?4 "
          "WHERE handshake_token = ?1 AND aes_key IS NULL AND last_use >= ?5",
          {handshakeToken, Hex(aes.key), Hex(aes.iv), NowSeconds(), NowSeconds() - kPendingLifetime.count()});
  // An unknown token, a key already set and a pending session past its ten minutes each leave the
  // row count at 0, so the caller cannot tell them apart.
  return db_.Changes() == 1;
}

std::optional<Session> SessionStore::Find(const std::string& token) {
  int64_t now = NowSeconds();
  auto row = db_.Query(kFindSql, {token});
  if (!row.Step()) return std::nullopt;
  Session session;
  int64_t id = row.Int(0), lastUse = row.Int(6);
  session.id = id;
  session.handshakeToken = row.Text(1);
  // A missing or malformed key leaves the session unauthorized, which also selects the shorter
  // lifetime below: last used 700 s ago, it is refused (limit 600 s), while an authorized one
  // would still be found (limit 86400 s).
  session.authorized = !row.IsNull(2) && FromHex(row.Text(2), session.aes.key) && FromHex(row.Text(3), session.aes.iv);
  session.accountId = row.Int(4);
  session.loginToken = row.Text(5);
  session.storedSigTime = row.Int(7);
  auto lifetime = session.authorized ? kIdleLifetime : kPendingLifetime;
  if (now - lastUse > lifetime.count()) return std::nullopt;  // lapsed; the next prune removes it
  // A request 30 s after the stored use writes nothing and one 60 s after it updates the row, so
  // last_use may lag behind by just under a minute.
  if (now - lastUse >= kUseResolution.count())
    db_.Run("UPDATE sessions SET last_use = ?2 WHERE id = ?1", {id, now});
  return session;
}

bool SessionStore::TakeSigTime(const Session& session, int64_t sigTime) {
  // Several instances may serve a PostgreSQL database, so there the row decides, in one statement.
  if (!sigTimes_) return AdvanceSigTime(db_, session.id, sigTime);
  return sigTimes_->Take(session.id, session.storedSigTime, sigTime);
}

std::string SessionStore::BindAccount(const std::string& token, int64_t accountId) {
  std::string loginToken = RandomHex(32);
  Transaction transaction(db_);
  auto session = SessionOf(db_, token);
  if (!session) return "";
  auto& [id, handshakeToken] = *session;
  // Login tokens stay valid, since the client keeps using one until its next ping; only the oldest are let go
  // once a session has logged in many times.
  db_.Run("DELETE FROM session_tokens WHERE session_id = ?1 AND token <> ?2 AND rowid NOT IN "
          "(SELECT rowid FROM session_tokens WHERE session_id = ?1 AND token <> ?2 ORDER BY rowid DESC LIMIT ?3)",
          {id, handshakeToken, kMaxLoginTokens - 1});
  // At most 31 earlier login tokens are left at this point, so this one makes 32. The handshake
  // token is neither counted nor deleted.
  db_.Run("INSERT INTO session_tokens (token, session_id) VALUES (?1, ?2)", {loginToken, id});
  db_.Run("UPDATE sessions SET account_id = ?2, login_token = ?3 WHERE id = ?1", {id, accountId, loginToken});
  transaction.Commit();
  return loginToken;
}

// The token rows stay, so the same session can be bound to an account again.
void SessionStore::Unbind(const std::string& token) {
  db_.Run("UPDATE sessions SET account_id = 0, login_token = NULL "
          "WHERE id = (SELECT session_id FROM session_tokens WHERE token = ?1)",
          {token});
}

void SessionStore::UnbindAccount(int64_t accountId) {
  db_.Run("UPDATE sessions SET account_id = 0, login_token = NULL WHERE account_id = ?1", {accountId});
}

int64_t SessionStore::size() {
  auto row = db_.Query("SELECT COUNT(*) FROM sessions");
  return row.Step() ? row.Int(0) : 0;
}

void SessionStore::Prune(int64_t now) {
  int64_t last = lastPrune_.load();
  // When several threads arrive together, only the one whose exchange succeeds prunes; the others
  // go on without waiting for it.
  if (now - last < 10 || !lastPrune_.compare_exchange_strong(last, now)) return;
  Transaction transaction(db_);
  db_.Run("DELETE FROM sessions WHERE last_use < ?1 OR (aes_key IS NULL AND last_use < ?2)",
          {now - kIdleLifetime.count(), now - kPendingLifetime.count()});
  auto count = db_.Query("SELECT COUNT(*) FROM sessions");
  // The extra 1 makes room for the session that `Create` is about to insert: with 100000 rows
  // left, `excess` is 1 and the least recently used one goes.
  int64_t excess = count.Step() ? count.Int(0) - kMaxSessions + 1 : 0;
  if (excess > 0)
    db_.Run("DELETE FROM sessions WHERE id IN (SELECT id FROM sessions ORDER BY last_use, id LIMIT ?1)", {excess});
  transaction.Commit();
}

}  // namespace server
