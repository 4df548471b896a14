#pragma once
#include <string>

/// The bundle host's root: a plain-HTTP address ending in "/", before "ab/post/Android/". The game points it at
/// its content host when it starts.
class ContentServer {
public:
    static inline std::string root = "http://127.0.0.1/content/";
    /// Where the bundles of the content download lie below a root.
    static constexpr const char* kBundleFolder = "ab/post/Android/";
    /// The platform's bundle file suffix.
    static constexpr const char* kBundleSuffix = ".ab";
};
