#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "online/VornaDemoScene.h"

namespace online {

/// The demo variant that logs in through the service's WordPress bridge ("extra/login_wordpress.php").
class VornaDemoWordpress : public VornaDemoScene {
    ENGINE_COMPONENT(VornaDemoWordpress, VornaDemoScene)
public:
    /// Shows the WordPress user id of the logged-in account (its first platform link).
    engine::Handle<engine::Text> textWordpressUserId;

    VornaDemoWordpress() = default;
    VornaDemoWordpress(const VornaDemoWordpress&) = default;

    /// Posts the typed name and password to the bridge; on success the reply's account becomes the local user.
    /// The menu opens whenever the local user is authenticated afterwards.
    void UserLogin() override;

private:
    void OnWordpressReply(const std::string& text, const std::string& error);
};

}  // namespace online
