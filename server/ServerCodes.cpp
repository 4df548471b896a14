/*
 * Removes expired nonces, then lets the insert decide: a nonce already stored changes no row, so
 * Take returns false.
 */
#include "server/ServerCodes.h"

#include "server/Dates.h"

namespace server {

bool ServerCodes::Take(const std::string& nonce, const std::string& expires) {
  db_.Run("DELETE FROM used_server_codes WHERE expires < ?1", {Now()});
  db_.Run("INSERT INTO used_server_codes (nonce, expires) VALUES (?1, ?2) ON CONFLICT DO NOTHING", {nonce, expires});
  return db_.Changes() == 1;
}

}  // namespace server
