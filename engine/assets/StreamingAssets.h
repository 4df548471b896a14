#pragma once
#include <string>

namespace engine {

/// The folder of files shipped beside the app and read in place (default: "StreamingAssets" in the app's data
/// folder).
class StreamingAssets {
public:
    static std::string path();
    static void SetPath(std::string path);
};

}  // namespace engine
