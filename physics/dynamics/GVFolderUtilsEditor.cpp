/*
 * Maps project paths to files under one root folder and keeps a table of the assets created or
 * loaded through it. Loading and creating both go through Resolve, which checks the path and
 * settles its case, and then use the lower-case relative path as table key. Loading consults the
 * table before the disk, while SetDirty finds its entry by object identity and rewrites the
 * recorded file. Reading and writing need a codec registered for the asset's type beforehand.
 */
#include "physics/dynamics/GVFolderUtilsEditor.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace GV {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Keeps empty components, so "/assets/a" starts with "" and "assets//a" has "" in the middle;
// IsPlainName then refuses both. The result has at least one element, even for an empty path, so
// parts[0] can be read.
std::vector<std::string> SplitComponents(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        parts.emplace_back(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}

bool IsPlainName(const std::string& part) {
    return !part.empty() && part != "." && part != ".." && part.find('\\') == std::string::npos &&
           part.find('\0') == std::string::npos;
}

// The entry of `dir` named `part` whatever its case: the exact name first, else the first match in name order.
std::string MatchEntry(const fs::path& dir, const std::string& part) {
    std::error_code ec;
    // A folder that does not exist yet has nothing to match, so the requested spelling is kept and
    // becomes the name of the new entry.
    if (!fs::is_directory(dir, ec)) return part;
    if (fs::exists(dir / part, ec)) return part;
    std::vector<std::string> matches;
    const std::string wanted = Lower(part);
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (Lower(name) == wanted) matches.push_back(std::move(name));
    }
    if (matches.empty()) return part;
    // Directory iteration order is unspecified, so taking the smallest name makes the choice
    // repeatable: for "rock", with "Rock" and "ROCK" present, it is "ROCK".
    return *std::min_element(matches.begin(), matches.end());
}

bool IsInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    // weakly_canonical follows links in the part of the path that exists and accepts a missing
    // tail, so a file still to be created can be checked too.
    const fs::path canonicalRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    const fs::path canonical = fs::weakly_canonical(path, ec);
    if (ec) return false;
    const fs::path relative = canonical.lexically_relative(canonicalRoot);
    // With root /p/assets, the path /p/x gives "../x" and is refused by its first component. The
    // root itself gives "." and is refused as well, since it cannot be an asset file.
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace

GVFolderUtilsEditor::GVFolderUtilsEditor(fs::path assetRoot) : root_(std::move(assetRoot)) {}

std::optional<fs::path> GVFolderUtilsEditor::Resolve(std::string_view projectPath) const {
    const std::vector<std::string> parts = SplitComponents(projectPath);
    const bool wellFormed = parts.size() >= 2 && Lower(parts[0]) == "assets" &&
                            std::all_of(parts.begin(), parts.end(), IsPlainName);
    if (!wellFormed) {
        engine::Log::Error("Asset path \"" + std::string(projectPath) + "\" is not a path under assets/");
        return std::nullopt;
    }
    fs::path resolved = root_;
    // Starts at 1 because "assets" stands for the root. Each component is matched inside the
    // folder resolved so far, so the order matters.
    for (size_t i = 1; i < parts.size(); ++i) resolved /= MatchEntry(resolved, parts[i]);
    if (!IsInside(root_, resolved)) {
        engine::Log::Error("Asset path \"" + std::string(projectPath) + "\" leaves the asset folder");
        return std::nullopt;
    }
    return resolved;
}

bool GVFolderUtilsEditor::Write(const AssetRef& asset, const fs::path& file) const {
    auto codec = codecs_.find(asset.type);
    if (codec == codecs_.end()) {
        engine::Log::Warning("No asset file format for " + std::string(asset.type.name()) + ": " + file.string() +
                             " is kept in memory only");
        return false;
    }
    std::string error;
    // The folder comes first; if it cannot be made, the && skips both encoding and writing.
    if (!engine::AtomicFile::CreateDirectories(file.parent_path().string()) ||
        !engine::AtomicFile::Write(file.string(), codec->second.write(asset.object.get()), 0644, &error)) {
        engine::Log::Error("Could not write asset " + file.string() + ": " + error);
        return false;
    }
    return true;
}

std::shared_ptr<void> GVFolderUtilsEditor::LoadAssetAtPath(std::string_view path, std::type_index type) {
    const std::optional<fs::path> file = Resolve(path);
    if (!file) return nullptr;
    const std::string key = Lower(file->lexically_relative(root_).generic_string());
    // An entry stored under another type yields null instead of being read again as the requested
    // type.
    if (auto it = assets_.find(key); it != assets_.end())
        return it->second.asset.type == type ? it->second.asset.object : nullptr;
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec)) return nullptr;
    auto codec = codecs_.find(type);
    if (codec == codecs_.end()) {
        engine::Log::Error("No asset file format for " + std::string(type.name()) + " to read " + file->string());
        return nullptr;
    }
    std::optional<std::string> bytes = engine::AtomicFile::Read(file->string());
    std::shared_ptr<void> object = bytes ? codec->second.read(*bytes) : nullptr;
    if (!object) {
        engine::Log::Error("Could not read asset " + file->string());
        return nullptr;
    }
    // Reached only after a successful read, so a failed load leaves no entry and the next call
    // tries the disk again.
    assets_[key] = {{object, type}, *file};
    return object;
}

void GVFolderUtilsEditor::CreateAsset(const AssetRef& asset, std::string_view path) {
    if (!asset.object) {
        engine::Log::Error("CreateAsset: no asset to store at \"" + std::string(path) + "\"");
        return;
    }
    const std::optional<fs::path> file = Resolve(path);
    if (!file) return;
    // The result is deliberately not a condition for the next step: an asset that has no codec is
    // still registered and can be loaded from memory.
    Write(asset, *file);
    assets_[Lower(file->lexically_relative(root_).generic_string())] = {asset, *file};
}

void GVFolderUtilsEditor::SetDirty(const AssetRef& asset) {
    for (const auto& [key, stored] : assets_) {
        if (stored.asset.object != asset.object) continue;
        // Uses the stored type and file, not the caller's reference; only the object pointer has
        // to match.
        Write(stored.asset, stored.file);
        return;
    }
    engine::Log::Warning("SetDirty: the object is not a stored asset");
}

void GVFolderUtilsEditor::DisplayProgressBar(std::string_view title, std::string_view info, float progress) {
    progress_ = Progress{std::string(title), std::string(info), progress};
}

void GVFolderUtilsEditor::ClearProgressBar() { progress_.reset(); }

}  // namespace GV
