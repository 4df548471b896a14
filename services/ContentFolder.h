#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetBundleFile.h"

/// The content folder the content host serves: the version list at its root and the bundles under
/// "ab/post/Android/". Written by the bundle tool; every file is written atomically, and only plain bundle names
/// (engine::BundleName) are accepted, so nothing is written outside the folder.
class ContentFolder {
public:
    static constexpr const char* kVersionList = "versions.csv";

    struct Bundle {
        std::string name;
        int version = 0;
        engine::AssetBundleFile::Contents contents;
    };
    struct Plan {
        int generation = 0;
        std::vector<Bundle> bundles;
    };

    /// The version list: "updatecache,<generation>" and one "<name>,<file>,<version>" row a bundle.
    static std::string VersionListText(const Plan& plan);
    /// Writes every bundle (each but a scene bundle with its file list "list") and then the version list.
    /// Returns the paths written, or nothing (with `error` set).
    static std::optional<std::vector<std::string>> Write(const std::string& root, const Plan& plan,
                                                         std::string* error = nullptr);

    /// A plan from a manifest, one statement a line ("#" starts a comment):
    ///     generation <n>
    ///     bundle <name> <version> [scenes]
    ///     text <asset> <the rest of the line>
    ///     template <asset> <registered template>
    ///     scene <path> <registered scene>
    ///     file <asset> <type> <path, relative to `baseDir`>
    static std::optional<Plan> ReadManifest(std::string_view text, const std::string& baseDir,
                                            std::string* error = nullptr);
    /// What the game's content scene expects: the common bundle and the lobby.
    static Plan DefaultPlan(int generation, int version);
};
