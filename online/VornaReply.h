#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// The records of a list reply's "results": one `T` per element, made by `factory` when it gives one, each read
/// with `T::FromHashtable`. Nothing when "results" is missing or not a list.
template <class T>
std::vector<std::shared_ptr<T>> ReadRecords(const JsonValue* results,
                                            const std::function<std::shared_ptr<T>()>& factory) {
    std::vector<std::shared_ptr<T>> records;
    if (!results || !results->isList()) return records;
    for (const JsonValue& element : *results->list()) {
        std::shared_ptr<T> record = factory ? factory() : nullptr;
        if (!record) record = std::make_shared<T>();
        record->FromHashtable(element.table().get());
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace online
