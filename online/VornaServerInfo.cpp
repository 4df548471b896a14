/*
 * Turns the handshake's info reply into typed fields and sums them up as one line of text.
 * FromReply tests each member with HasValue before using what Find returns, so a partial reply
 * still gives a usable object. ToString compares the service's version with the client's own.
 */
#include "online/VornaServerInfo.h"

#include <algorithm>
#include <cctype>

#include "online/MiniJsonExtensions.h"
#include "online/VornaUtils.h"
#include "online/VornaVersion.h"

namespace online {
namespace {

std::string lowered(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

VornaServerInfo VornaServerInfo::FromReply(const JsonTable& reply) {
    VornaServerInfo info;
    if (reply.HasValue("version")) info.version = reply.Find("version")->ToText();
    // A time that cannot be read becomes DateTime::MinValue instead of failing the whole reply.
    if (reply.HasValue("time")) info.time = VornaUtils::ToDatetimeOrDefault(reply.Find("time")->ToText());
    if (reply.HasValue("requireUpdate"))
        info.requireUpdate = ParseBool(reply.Find("requireUpdate")->ToText()).value_or(false);
    // The settings come as JSON text inside the reply, so they are decoded a second time here.
    if (reply.HasValue("settings"))
        info.settings = MiniJsonExtensions::hashtableFromJson(reply.Find("settings")->ToText());
    if (reply.HasValue("responseEncrypted"))
        info.responseEncrypted = ParseBool(reply.Find("responseEncrypted")->ToText()).value_or(false);
    return info;
}

std::string VornaServerInfo::ToString() const {
    // Both versions are lowered first, so a difference in letter case alone still reads as
    // "match".
    int order = lowered(version).compare(lowered(std::string(VORNA_VERSION)));
    std::string relation = order < 0 ? "lower: " + std::string(VORNA_VERSION)
                         : order > 0 ? "greater: " + std::string(VORNA_VERSION)
                                     : "match";
    return "[Vorna Server Info] Version: " + version + " (" + relation + ") | Time: " +
           VornaUtils::ToText(time, "yyyy-MM-dd HH:mm") + " | Update required: " + (requireUpdate ? "True" : "False");
}

}  // namespace online
