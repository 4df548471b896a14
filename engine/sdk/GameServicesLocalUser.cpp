/*
 * Presents the client's sign-in as a social user. It keeps no state of its own: name, id and
 * online state are asked of GameServices each time, so they change as soon as the client signs in
 * or out.
 */
#include "engine/sdk/GameServicesLocalUser.h"

#include "engine/sdk/GameServices.h"

namespace engine {

std::string GameServicesLocalUser::userName() const { return services_.GetUserDisplayName(); }

std::string GameServicesLocalUser::id() const { return services_.GetUserId(); }

UserState GameServicesLocalUser::state() const {
    return services_.IsAuthenticated() ? UserState::Online : UserState::Offline;
}

void GameServicesLocalUser::Authenticate(SocialCallback callback) { services_.Authenticate(std::move(callback)); }

void GameServicesLocalUser::Authenticate(SocialResultCallback callback) {
    services_.Authenticate([callback](bool success) {
        // This overload adds an error text to the client's plain result; on success the text is
        // empty.
        if (callback) callback(success, success ? "" : "Authentication failed");
    });
}

bool GameServicesLocalUser::authenticated() const { return services_.IsAuthenticated(); }

}  // namespace engine
