/*
 * Inserts news items dated with the current time and returns the id the database gave the new row.
 */
#include "server/NewsBoard.h"

#include "server/Dates.h"

namespace server {

int64_t NewsBoard::Add(const std::string& subject, const std::string& message, const std::string& url) {
  db_.Run("INSERT INTO news (subject, message, url, publish_date) VALUES (?1, ?2, ?3, ?4)",
          {subject, message, url, Now()});
  return db_.LastInsertId();
}

}  // namespace server
