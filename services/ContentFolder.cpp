/*
 * Turns a plan, built in code or parsed from a manifest, into the files a content host serves.
 * ReadManifest hands its lines one by one to ReadStatement, which fills the plan, while
 * DefaultPlan builds one directly. Write then packs the bundles, stores the site files and ends
 * with the version list that CsvCheck reads. Failures travel up as a false or empty result with
 * the reason in an optional error string, and the first one ends the work.
 */
#include "services/ContentFolder.h"

#include <sstream>

#include "engine/assets/BundleAsset.h"
#include "engine/assets/BundleName.h"
#include "engine/core/AtomicFile.h"
#include "engine/render/PngCodec.h"
#include "services/ContentServer.h"
#include "services/VersionCheck.h"
#include "services/tessel/BundleAssetList.h"

namespace {

// The result is always false, so a bool function can report and leave in one statement; functions
// returning an optional use it for the message and return nullopt themselves. A null error drops
// the text.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

/// The bundle's entries with its file list added, unless it is a scene bundle or already has one.
engine::AssetBundleFile::Contents WithFileList(const engine::AssetBundleFile::Contents& contents) {
    // The list is added to a copy, so the plan's own contents stay as they were. Names are
    // gathered before the list entry is appended, so the list does not name itself.
    engine::AssetBundleFile::Contents out = contents;
    if (contents.streamedScenes) return out;
    std::vector<std::string> names;
    for (auto& e : contents.entries) {
        if (e.name == tessel::BundleAssetList::kAssetName) return out;
        names.push_back(e.name);
    }
    out.entries.push_back(
        {tessel::BundleAssetList::kAssetName, tessel::BundleAssetList::kType, tessel::BundleAssetList::ToText(names)});
    return out;
}

/// A site file's path names a file inside the folder: every step between the slashes is a plain name.
bool IsPlainPath(std::string_view path) {
    // For "post/list.csv" the first pass checks "post" and drops five characters; the second finds
    // no slash, checks "list.csv" and returns true. On that last step slash is npos, which makes
    // substr take all that is left.
    for (;;) {
        size_t slash = path.find('/');
        if (!engine::BundleName::IsValid(path.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

// The path is checked first because it also decides which folders are created. A file without a
// slash, such as "version.txt", goes straight into the root, which Write has already created along
// with the bundle folder.
bool WriteSiteFile(const std::string& root, const ContentFolder::SiteFile& file, std::string* error) {
    if (!IsPlainPath(file.path)) return Fail(error, "'" + file.path + "' is not a plain path");
    if (auto slash = file.path.rfind('/'); slash != std::string::npos) {
        std::string folder = root + "/" + file.path.substr(0, slash);
        if (!engine::AtomicFile::CreateDirectories(folder)) return Fail(error, "cannot create " + folder);
    }
    return engine::AtomicFile::Write(root + "/" + file.path, file.bytes, 0644, error);
}

/// The default poster: a banner of two colours with a light band across, 128 by 64 pixels.
std::string PosterImage() {
    const int width = 128, height = 64;
    std::vector<engine::Color> pixels;
    pixels.reserve(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer division gives the bounds 21 and 42, so the band covers rows 22 to 41.
            bool band = y > height / 3 && y < 2 * height / 3;
            pixels.push_back(band ? engine::Color(1.0f, 0.9f, 0.4f, 1) : x < width / 2 ? engine::Color(0.9f, 0.2f, 0.3f, 1)
                                                                                     : engine::Color(0.2f, 0.4f, 0.9f, 1));
        }
    std::vector<uint8_t> png = engine::PngCodec::Encode(width, height, pixels);
    return std::string(png.begin(), png.end());
}

bool ReadStatement(std::istringstream& words, const std::string& baseDir, ContentFolder::Plan& plan,
                   std::string* error) {
    std::string verb;
    words >> verb;
    if (verb == "generation") {
        if (!(words >> plan.generation)) return Fail(error, "generation needs a number");
        return true;
    }
    if (verb == "bundle") {
        ContentFolder::Bundle b;
        std::string scenes;
        if (!(words >> b.name >> b.version)) return Fail(error, "bundle needs a name and a version");
        words >> scenes;
        // A missing third word leaves scenes empty, which makes an ordinary bundle.
        b.contents.streamedScenes = scenes == "scenes";
        plan.bundles.push_back(std::move(b));
        return true;
    }
    // From here on a statement adds an asset to the bundle declared last, so one must exist. An
    // unknown verb ahead of the first bundle gets this message too.
    if (plan.bundles.empty()) return Fail(error, "'" + verb + "' before any bundle");
    auto& entries = plan.bundles.back().contents.entries;
    std::string name;
    if (!(words >> name)) return Fail(error, verb + " needs an asset name");
    if (verb == "text") {
        std::string rest;
        // Skips the blanks after the name and keeps inner spaces: "text notice Hello there" stores
        // "Hello there". With nothing left, the asset holds empty text.
        std::getline(words >> std::ws, rest);
        entries.push_back({name, std::string(engine::BundleAsset::kText), rest});
    } else if (verb == "template" || verb == "scene") {
        std::string target;
        if (!(words >> target)) return Fail(error, verb + " needs a registered name");
        auto type = verb == "template" ? engine::BundleAsset::kTemplate : engine::BundleAsset::kScene;
        // The entry's data is the registered name itself, not the content of the template or
        // scene.
        entries.push_back({name, std::string(type), target});
    } else if (verb == "file") {
        std::string type, path;
        if (!(words >> type >> path)) return Fail(error, "file needs a type and a path");
        auto bytes = engine::AtomicFile::Read(baseDir + "/" + path);
        if (!bytes) return Fail(error, "cannot read " + path);
        entries.push_back({name, type, *bytes});
    } else {
        return Fail(error, "unknown statement '" + verb + "'");
    }
    return true;
}

}  // namespace

// Generation 3 with the bundle "lobby" at version 7 gives "updatecache,3" and "lobby,lobby.ab,7".
// CsvCheck takes the generation from field 1 and the version from field 2, so the column order
// must stay in step with it.
std::string ContentFolder::VersionListText(const Plan& plan) {
    std::string text = "updatecache," + std::to_string(plan.generation) + "\n";
    for (auto& b : plan.bundles)
        text += b.name + "," + b.name + ContentServer::kBundleSuffix + "," + std::to_string(b.version) + "\n";
    return text;
}

// A failure part way leaves the files written so far in place, but the previous version list, if
// there is one, is not replaced. The returned paths are in the order of writing.
std::optional<std::vector<std::string>> ContentFolder::Write(const std::string& root, const Plan& plan,
                                                             std::string* error) {
    std::vector<std::string> written;
    std::string folder = root + "/" + ContentServer::kBundleFolder;
    if (!engine::AtomicFile::CreateDirectories(folder)) {
        Fail(error, "cannot create " + folder);
        return std::nullopt;
    }
    for (auto& b : plan.bundles) {
        if (!engine::BundleName::IsValid(b.name)) {
            Fail(error, "'" + b.name + "' is not a plain bundle name");
            return std::nullopt;
        }
        std::string bytes = engine::AssetBundleFile::Pack(WithFileList(b.contents), error);
        if (bytes.empty()) return std::nullopt;
        std::string path = folder + b.name + ContentServer::kBundleSuffix;
        if (!engine::AtomicFile::Write(path, bytes, 0644, error)) return std::nullopt;
        written.push_back(path);
    }
    for (auto& file : plan.siteFiles) {
        if (!WriteSiteFile(root, file, error)) return std::nullopt;
        written.push_back(root + "/" + file.path);
    }
    // The list goes last, so a host never lists a version whose bundle is not there yet.
    std::string list = root + "/" + kVersionList;
    if (!engine::AtomicFile::Write(list, VersionListText(plan), 0644, error)) return std::nullopt;
    written.push_back(list);
    return written;
}

std::optional<ContentFolder::Plan> ContentFolder::ReadManifest(std::string_view text, const std::string& baseDir,
                                                               std::string* error) {
    Plan plan;
    std::istringstream in{std::string(text)};
    std::string line;
    // Blank and comment lines are counted as well, so the number in an error matches the manifest
    // as an editor shows it.
    for (int number = 1; std::getline(in, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::istringstream words(line);
        std::string why;
        if (!ReadStatement(words, baseDir, plan, &why)) {
            Fail(error, "line " + std::to_string(number) + ": " + why);
            return std::nullopt;
        }
    }
    return plan;
}

// The three bundles share one version, so raising it renews them together. The template entries
// hold registered names, as a manifest's "template" statement would store them.
ContentFolder::Plan ContentFolder::DefaultPlan(int generation, int version) {
    Plan plan;
    plan.generation = generation;
    Bundle common{"common", version, {}};
    common.contents.entries.push_back({"notice", std::string(engine::BundleAsset::kText), "Welcome to Prize Parade!"});
    Bundle lobby{"lobby", version, {}};
    lobby.contents.entries.push_back({"lobby", std::string(engine::BundleAsset::kTemplate), "ContentLobby"});
    Bundle prizes{"prizes", version, {}};
    prizes.contents.entries.push_back({"prizes", std::string(engine::BundleAsset::kTemplate), "ContentPrizes"});
    plan.bundles = {std::move(common), std::move(lobby), std::move(prizes)};
    // The poster list's header makes the poster clickable and picks row 1; its link is the app's store page.
    std::string storePage = VersionCheck::storeRoot + "store/apps/details?id=" + VersionCheck::PackageId;
    plan.siteFiles = {{"post/list.csv", "chick,1\nposter.png," + storePage + "\n"},
                      {"post/poster.png", PosterImage()},
                      // The app's own version (GameVersion), so that no update is offered.
                      {"version.txt", "1.000025"}};
    return plan;
}
