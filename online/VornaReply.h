#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "online/JsonValue.h"

namespace online {

/// One reply of the service read by the reply convention: a JSON object with "success" (its text read as a
/// boolean) and "message" (the result on success, the reason otherwise).
struct VornaReply {
    /// Handed to a caller whose list reply was refused or unreadable without a reason from the service.
    static constexpr std::string_view InvalidReply = "Invalid reply from Vorna server";

    JsonTablePtr table;  ///< null when the text is not a JSON object
    bool success = false;
    std::optional<std::string> message;  ///< present and not none

    static VornaReply Read(std::string_view text);

    /// The member `key` when present and not none; null otherwise.
    const JsonValue* Find(std::string_view key) const;

    /// Reads a list reply: the pipe's error wins; then a reply that is not an object, whose "success" is present
    /// and does not read true, or that lacks `listMember` is refused, with the service's message or InvalidReply
    /// as the error. A list reply need not carry "success". On success `error` is empty and `table` is set.
    static VornaReply ReadList(std::string_view text, const std::string& transportError, std::string_view listMember,
                               std::string& error);
};

}  // namespace online
