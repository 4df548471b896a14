#pragma once
#include <string>

#include "online/DateTime.h"
#include "online/JsonValue.h"

namespace online {

/// What the service told about itself in the last handshake step.
class VornaServerInfo {
public:
    std::string version;
    bool requireUpdate = false;
    /// Server time; moved by every encrypted reply that is opened.
    DateTime time = DateTime::MinValue();
    /// Application settings; null when the reply's settings were not a JSON object text.
    JsonTablePtr settings = MakeTable();
    bool responseEncrypted = false;

    /// Reads the "info" reply; members that are absent or none keep their defaults.
    static VornaServerInfo FromReply(const JsonTable& reply);

    /// "[Vorna Server Info] Version: 3.0.15 (match) | Time: 2024-05-01 10:00 | Update required: False".
    std::string ToString() const;
};

}  // namespace online
