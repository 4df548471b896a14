/*
 * Parses a field as an integer; a missing field reaches ParseInt as empty text.
 */
#include "server/Request.h"

#include "server/TextParse.h"

namespace server {

std::optional<int64_t> Request::IntField(const std::string& name) const { return ParseInt(Field(name)); }

}  // namespace server
