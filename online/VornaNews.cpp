#include "online/VornaNews.h"

#include "engine/core/Log.h"
#include "online/News.h"
#include "online/VornaManager.h"

ENGINE_REGISTER_COMPONENT(online::VornaNews);

namespace online {

void VornaNews::OnFirstFrame() { StartRoutine(LoadFirstPage()); }

engine::Routine VornaNews::LoadFirstPage() {
    // Asked before the handshake ends, the page would go out under a key the service does not know yet.
    co_await engine::Until{[] { return VornaManager::isInitialized(); }};
    News::Load(1, 10, [](std::vector<NewsPtr> news, int, int, const std::string& error) {
        if (!error.empty())
            engine::Log::Info("Failed: " + error);
        else
            engine::Log::Info("Success: " + std::to_string(news.size()));
    });
}

}  // namespace online
