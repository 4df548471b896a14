#pragma once

#include "server/Statement.h"

#include <memory>
#include <string>

namespace server {

/// Opens a connection to the PostgreSQL database that `url` ("postgresql://USER@HOST:PORT/DB") names; libpq takes
/// the password from the PostgreSQL password file or PGPASSWORD. Throws `DatabaseError` when it cannot.
std::unique_ptr<Connection> ConnectPostgres(const std::string& url);

/// `sql` as PostgreSQL reads it: SQLite's placeholders ?N and ? become $N, and "COLLATE NOCASE" is left out (the
/// columns compared that way are of a case-insensitive type there).
std::string PostgresSql(std::string_view sql);

/// Empty when `url` names a PostgreSQL database without a password in it; else why it is refused.
std::string CheckPostgresUrl(const std::string& url);

}  // namespace server
