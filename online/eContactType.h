#pragma once

namespace online {

/// The contact states of the service, sent as the decimal text of the value.
enum class eContactType : int {
    PendingRequest = -1,  ///< this user asked the other and waits
    Friend = 0,
    Request = 1,  ///< the other asked this user
    Ignore = 2,
    MinValue = 0,
    MaxValue = 2,
};

}  // namespace online
