/*
 * Builds a linked identity from a record table, leaving a text empty when its key is missing or
 * none.
 */
#include "online/ProfilePlatform.h"

namespace online {

ProfilePlatform::ProfilePlatform(const JsonTable& table) {
    if (table.HasValue("PlatformKey")) platformKey = table.Find("PlatformKey")->ToText();
    if (table.HasValue("PlatformId")) platformId = table.Find("PlatformId")->ToText();
}

}  // namespace online
