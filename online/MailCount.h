#pragma once
#include <cstdint>

#include "online/JsonValue.h"

namespace online {

/// The numbers of read and unread mails from one sender or to one group, as the service counts them.
struct MailCount {
    std::int64_t idSender = 0;
    std::int64_t idGroup = 0;
    int read = 0;
    int unread = 0;

    MailCount() = default;
    /// Reads "IdSender", "IdGroup", "Read" and "Unread"; an absent or none key leaves 0.
    explicit MailCount(const JsonTable& table);
};

}  // namespace online
