#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetBundleFile.h"

/// The content folder the content host serves: the version list at its root, the bundles under
/// "ab/post/Android/" and the web site's own files (the poster list and images under "post/", "version.txt").
/// Written by the bundle tool; every file is written atomically, and only plain names (engine::BundleName) are
/// accepted, for bundles and for each step of a site file's path, so nothing is written outside the folder.
class ContentFolder {
public:
    static constexpr const char* kVersionList = "versions.csv";

    struct Bundle {
        std::string name;
        int version = 0;
        engine::AssetBundleFile::Contents contents;
    };
    /// A web-site file: its path under the folder ("post/list.csv") and its bytes.
    struct SiteFile {
        std::string path;
        std::string bytes;
    };
    struct Plan {
        int generation = 0;
        std::vector<Bundle> bundles;
        std::vector<SiteFile> siteFiles;
    };

    /// The version list: "updatecache,<generation>" and one "<name>,<file>,<version>" row a bundle.
    static std::string VersionListText(const Plan& plan);
    /// Writes every bundle (each but a scene bundle with its file list "list"), the site files and then the
    /// version list.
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
    /// What the game expects of its hosts: the common bundle, the lobby and the prizes, and the site's poster list
    /// with one poster and the version file naming the app's own version.
    static Plan DefaultPlan(int generation, int version);
};
