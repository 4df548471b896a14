/*
 * Holds one process-wide folder setting; while it is empty, path() builds the default afresh, so
 * setting an empty path restores that default.
 */
#include "engine/assets/StreamingAssets.h"

#include "engine/core/Application.h"

namespace engine {
namespace {

std::string& configured() {
    static std::string p;
    return p;
}

}  // namespace

std::string StreamingAssets::path() {
    return configured().empty() ? Application::persistentDataPath() + "/StreamingAssets" : configured();
}

void StreamingAssets::SetPath(std::string path) { configured() = std::move(path); }

}  // namespace engine
