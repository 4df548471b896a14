/*
 * Reuses an idle prepared statement with the same SQL text or prepares a new one, and puts it back
 * on destruction unless the connection already keeps enough.
 */
#include "server/Statement.h"

namespace server {

Statement::Statement(Connection& connection, std::string_view sql) : connection_(&connection) {
  auto it = connection.idle.find(sql);
  if (it == connection.idle.end()) it = connection.idle.emplace(std::string(sql), Connection::IdleList{}).first;
  home_ = &it->second;
  if (!home_->empty()) {
    statement_ = std::move(home_->back());
    home_->pop_back();
    --connection.kept;
    return;
  }
  statement_ = connection.Prepare(sql);
}

Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_), home_(other.home_), statement_(std::move(other.statement_)) {}

Statement::~Statement() {
  // Empty after a move, so only the final holder gives the statement back.
  if (!statement_) return;
  // Reset comes first, so the next holder finds no leftover row or values.
  statement_->Reset();
  if (connection_->kept >= Connection::kMaxKept) return;
  home_->push_back(std::move(statement_));
  ++connection_->kept;
}

}  // namespace server
