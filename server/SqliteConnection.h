#pragma once

#include "server/Statement.h"

#include <filesystem>
#include <memory>

namespace server {

/// Opens a connection to the SQLite file `file` (foreign keys on, writers waiting for each other briefly);
/// throws `DatabaseError` when it cannot.
std::unique_ptr<Connection> ConnectSqlite(const std::filesystem::path& file);

}  // namespace server
