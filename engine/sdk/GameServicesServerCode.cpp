#include "engine/sdk/GameServicesServerCode.h"

#include <iomanip>
#include <random>
#include <sstream>

#include "engine/sdk/FederatedAuth.h"
#include "engine/sdk/GameServices.h"

namespace engine {

std::string GameServicesServerCode::Get() {
    GameServices& services = GameServices::Instance();
    if (!services.IsAuthenticated() || !services.config().requestServerAuthCode) return "";
    static std::random_device seed;
    std::ostringstream code;
    code << "4/";
    for (int i = 0; i < 4; ++i) code << std::hex << std::setw(8) << std::setfill('0') << seed();
    FederatedAuth::DefaultInstance().AcceptServerCode(code.str(), services.GetUserId(),
                                                      services.GetUserDisplayName());
    return code.str();
}

}  // namespace engine
