// Packs asset bundles and writes the content folder the content host serves: the version list with its
// "updatecache" row at the folder's root, and the bundles under "ab/post/Android/".
//
//     bundle-tool [--manifest FILE] [--generation N] [--version V] CONTENT_FOLDER
//
// Without a manifest it writes the game's own content (the common bundle and the lobby) at bundle version V.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/core/AtomicFile.h"
#include "services/ContentFolder.h"

namespace {

constexpr const char* kUsage =
    "usage: bundle-tool [--manifest FILE] [--generation N] [--version V] CONTENT_FOLDER\n"
    "  --manifest FILE   the bundles to pack (see services/ContentFolder.h); default: the game's content\n"
    "  --generation N    the cache generation written to the version list (default 1; a manifest may set it)\n"
    "  --version V       the bundle version of the game's content (default 1)\n";

struct Options {
    std::string manifest;
    std::optional<int> generation;
    int version = 1;
    std::string folder;
};

// Succeeds only when strtol consumes the whole text: "12" gives 12, while "12x" stops at the x and
// is refused. Empty text needs its own test, because strtol would leave the end on the terminator
// and return 0. On failure the output is left as it was.
bool Number(const char* text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < -2147483647L || v > 2147483647L) return false;
    out = static_cast<int>(v);
    return true;
}

// Gives nothing on any misuse, so main has a single case for printing the usage: an unknown
// option, a missing or bad number, a second folder, or no folder at all.
std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        int n = 0;
        if (a == "--manifest" && hasValue) {
            o.manifest = argv[++i];
        } else if (a == "--generation" && hasValue && Number(argv[++i], n)) {
            o.generation = n;
        } else if (a == "--version" && hasValue && Number(argv[++i], n)) {
            o.version = n;
        } else if (!a.starts_with("-") && o.folder.empty()) {
            o.folder = a;
        } else {
            // An option whose value is missing or not a number also ends here: its own condition
            // fails, and the leading dash keeps it from being taken as the folder.
            return std::nullopt;
        }
    }
    if (o.folder.empty()) return std::nullopt;
    return o;
}

// "packs/list.txt" gives "packs"; a bare "list.txt" gives ".", the working directory.
std::string Folder(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
    auto options = Parse(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string error;
    // The default plan is the fallback; a manifest replaces it whole, so --version then has no
    // effect.
    ContentFolder::Plan plan = ContentFolder::DefaultPlan(1, options->version);
    if (!options->manifest.empty()) {
        auto text = engine::AtomicFile::Read(options->manifest);
        if (!text) {
            std::fprintf(stderr, "bundle-tool: cannot read %s\n", options->manifest.c_str());
            return 1;
        }
        auto read = ContentFolder::ReadManifest(*text, Folder(options->manifest), &error);
        if (!read) {
            std::fprintf(stderr, "bundle-tool: %s: %s\n", options->manifest.c_str(), error.c_str());
            return 1;
        }
        plan = std::move(*read);
    }
    // Applied after the manifest so that the command line wins. The optional tells "not given"
    // from an explicit 1, which must still override a manifest's number.
    if (options->generation) plan.generation = *options->generation;
    auto written = ContentFolder::Write(options->folder, plan, &error);
    if (!written) {
        std::fprintf(stderr, "bundle-tool: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& path : *written) {
        // The version list is not a bundle, so it is not loaded. A path without a loaded bundle is
        // printed without a checksum.
        auto bundle = path.ends_with(ContentFolder::kVersionList) ? nullptr : engine::AssetBundle::LoadFromFile(path);
        if (bundle)
            std::printf("%s crc=%u\n", path.c_str(), bundle->crc());
        else
            std::printf("%s\n", path.c_str());
    }
    return 0;
}
