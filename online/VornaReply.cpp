/*
 * Decodes a reply's JSON and applies the success and message convention to it. ReadList builds on
 * Read and leaves either a table or an error, so its callers need to test only one of them.
 */
#include "online/VornaReply.h"

#include "online/MiniJSON.h"

namespace online {

VornaReply VornaReply::Read(std::string_view text) {
    VornaReply reply;
    reply.table = MiniJSON::jsonDecode(text).table();
    if (!reply.table) return reply;
    // A "success" whose text is not a boolean counts as false.
    if (auto s = reply.table->Find("success")) reply.success = ParseBool(s->ToText()).value_or(false);
    if (auto m = reply.Find("message")) reply.message = m->ToText();
    return reply;
}

const JsonValue* VornaReply::Find(std::string_view key) const {
    if (!table) return nullptr;
    auto v = table->Find(key);
    return v && !v->isNull() ? v : nullptr;
}

VornaReply VornaReply::ReadList(std::string_view text, const std::string& transportError, std::string_view listMember,
                                std::string& error) {
    error = transportError;
    if (!error.empty()) return {};
    VornaReply reply = Read(text);
    bool refused = reply.table && reply.table->Contains("success") && !reply.success;
    if (!reply.table || refused || !reply.table->HasValue(listMember)) {
        // An empty message must not be passed on, because an empty error means success to the
        // caller.
        error = reply.message && !reply.message->empty() ? *reply.message : std::string(InvalidReply);
        reply.table.reset();
    }
    return reply;
}

}  // namespace online
