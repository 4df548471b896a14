#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/social/SocialProfile.h"
#include "online/DateTime.h"
#include "online/JsonValue.h"
#include "online/ProfilePlatform.h"

namespace online {

/// An account the client knows: id, name, session token, last seen, linked identities, e-mail and two tables of
/// custom data; the platform's user profile. Records live in std::shared_ptr (the account operations keep the
/// record alive until they answer).
class Profile : public virtual engine::SocialProfile, public std::enable_shared_from_this<Profile> {
public:
    Profile() = default;

    /// E-mail address; empty while unknown.
    std::string email;
    /// Values the game defines; replaced as a whole whenever a record read into this one carries "CustomData".
    JsonTablePtr customData = MakeTable();
    JsonTablePtr appCustomData = MakeTable();

    std::string userName() const override { return _userName; }
    virtual void setUserName(std::string name) { _userName = std::move(name); }
    /// The id as decimal text.
    std::string id() const override { return std::to_string(_id); }
    std::int64_t idLong() const { return _id; }
    /// True when the initialised client's authenticated local user has this profile among its friends.
    bool isFriend() const override;
    /// Presence from the last-seen time and the manager's thresholds: online, offline or playing.
    engine::UserState state() const override;
    /// Presence at `nowUtc`: offline when unseen or seen more than `onlineSeconds` ago; online when
    /// `playingSeconds` is below 1 or the user was seen more than `playingSeconds` ago; playing otherwise.
    engine::UserState StateAt(DateTime nowUtc, int onlineSeconds, int playingSeconds) const;
    /// Picture slot; nothing in the client fills it.
    virtual std::shared_ptr<void> image() const { return _image; }
    virtual void setImage(std::shared_ptr<void> image) { _image = std::move(image); }

    const std::string& sessionToken() const { return _sessionToken; }
    /// UTC, whole seconds; unset when unknown.
    const std::optional<DateTime>& lastSeen() const { return _lastSeen; }
    const std::vector<ProfilePlatform>& platforms() const { return _platforms; }

    /// Decodes a user record and, when it is a JSON object, applies FromHashtable; other text changes nothing.
    virtual void FromJson(std::string_view json);
    /// Applies the user record's keys that are present and not none (a partial update).
    virtual void FromHashtable(const JsonTable& table);

protected:
    std::int64_t _id = 0;
    std::string _userName;
    std::shared_ptr<void> _image;
    std::string _sessionToken;
    std::optional<DateTime> _lastSeen;
    std::vector<ProfilePlatform> _platforms;
};

using ProfilePtr = std::shared_ptr<Profile>;

}  // namespace online
