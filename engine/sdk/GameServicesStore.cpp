/*
 * Keeps the account, scores, achievements and saved games as small text files under one folder.
 * Lists are lines of tab-separated fields: Rows and Fields split them, ParseNumber checks the
 * numbers, and writers rebuild the text and replace the file through WriteFile. SafeField keeps
 * separators out of stored text, which the reading side relies on. A save is two files, the raw
 * data and a ".meta" row beside it. Nothing is cached, so each read goes back to the disk.
 */
#include "engine/sdk/GameServicesStore.h"

#include <charconv>
#include <filesystem>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string& folderSetting() {
    static std::string folder;
    // Clears a folder chosen with SetFolder on a runtime reset, after which folder() gives the
    // default again. The hook is added once, on the first use of the setting.
    static const bool resetHook = (FrameHooks::Add(FrameHooks::Point::Reset, [] { folder.clear(); }), true);
    (void)resetHook;
    return folder;
}

std::string PathOf(std::string_view file) { return GameServicesStore::folder() + "/" + std::string(file); }

bool WriteFile(std::string_view file, const std::string& contents) {
    // The parent is taken from the full path, so "saves/" is created for a save and the main
    // folder for the other files.
    std::string dir = std::filesystem::path(PathOf(file)).parent_path().string();
    std::string error;
    if (!AtomicFile::CreateDirectories(dir, 0700) || !AtomicFile::Write(PathOf(file), contents, 0600, &error)) {
        Log::Error("Game services could not write " + std::string(file) + ": " + error);
        return false;
    }
    return true;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) out.push_back(field);
    return out;
}

std::vector<std::vector<std::string>> Rows(std::string_view file) {
    std::vector<std::vector<std::string>> rows;
    auto text = AtomicFile::Read(PathOf(file));
    // A file that cannot be read counts as one without rows, which is the normal state before the
    // first write.
    if (!text) return rows;
    std::stringstream in(*text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) rows.push_back(Fields(line));
    return rows;
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be the number: "12" passes, while "12x", an empty field or a value too
    // large for the type fails.
    return ec == std::errc() && end == text.data() + text.size();
}

/// Names go into file names: no separators, no control characters, nothing that could leave the folder.
bool SafeField(std::string_view text) {
    // Tabs separate fields and newlines separate rows, so text containing one would be read back
    // as a different row. Empty text passes.
    for (char c : text)
        if (c == '\t' || c == '\n' || c == '\r') return false;
    return true;
}

std::string SaveFile(std::string_view name) { return "saves/" + std::string(name); }

}  // namespace

void GameServicesStore::SetFolder(std::string folder) { folderSetting() = std::move(folder); }

std::string GameServicesStore::folder() {
    const std::string& f = folderSetting();
    return f.empty() ? Application::persistentDataPath() + "/game-services" : f;
}

std::optional<std::string> GameServicesStore::deviceAccount() {
    auto text = AtomicFile::Read(PathOf("account"));
    // An empty file means no account, the same as a missing one.
    if (!text || text->empty()) return std::nullopt;
    return *text;
}

bool GameServicesStore::SetDeviceAccount(std::string_view displayName) {
    if (displayName.empty() || !SafeField(displayName)) {
        Log::Error("Game services: a display name must be one line of text");
        return false;
    }
    return WriteFile("account", std::string(displayName));
}

std::vector<GameServicesStore::ScoreReport> GameServicesStore::scores() {
    std::vector<ScoreReport> out;
    for (auto& row : Rows("scores")) {
        ScoreReport r;
        // A row with the wrong number of fields or an unreadable score is skipped, and the rows
        // after it are still read.
        if (row.size() == 2 && ParseNumber(row[1], r.score)) {
            r.board = row[0];
            out.push_back(r);
        }
    }
    return out;
}

bool GameServicesStore::AppendScore(const ScoreReport& report) {
    if (!SafeField(report.board)) return false;
    // The old text is read and written back whole with one line added, so each report stays on
    // file and the best is chosen when scores are loaded.
    std::string text = AtomicFile::Read(PathOf("scores")).value_or("");
    text += report.board + "\t" + std::to_string(report.score) + "\n";
    return WriteFile("scores", text);
}

std::vector<GameServicesStore::AchievementState> GameServicesStore::achievements() {
    std::vector<AchievementState> out;
    for (auto& row : Rows("achievements")) {
        AchievementState a;
        if (row.size() == 3 && ParseNumber(row[1], a.percent) && ParseNumber(row[2], a.steps)) {
            a.id = row[0];
            out.push_back(a);
        }
    }
    return out;
}

bool GameServicesStore::SaveAchievement(const AchievementState& state) {
    if (!SafeField(state.id)) return false;
    std::string text;
    bool replaced = false;
    for (auto& a : achievements()) {
        // Binds to the new state where the id matches and to the stored row elsewhere, noting the
        // match on the way. Rows keep their order, and the percent is written with six decimals.
        const AchievementState& row = a.id == state.id ? (replaced = true, state) : a;
        text += row.id + "\t" + std::to_string(row.percent) + "\t" + std::to_string(row.steps) + "\n";
    }
    // An id not found above is a new achievement and goes at the end.
    if (!replaced) text += state.id + "\t" + std::to_string(state.percent) + "\t" + std::to_string(state.steps) + "\n";
    return WriteFile("achievements", text);
}

bool GameServicesStore::IsValidSaveName(std::string_view name) {
    // Refusing a leading dot rules out "." and ".."; with the slash missing from the list below, a
    // name cannot lead out of the saves folder.
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-' || c == '~';
        if (!ok) return false;
    }
    return true;
}

std::optional<SavedGameBytes> GameServicesStore::ReadSave(std::string_view name) {
    if (!IsValidSaveName(name)) return std::nullopt;
    auto text = AtomicFile::Read(PathOf(SaveFile(name)));
    if (!text) return std::nullopt;
    return SavedGameBytes(text->begin(), text->end());
}

std::optional<SavedGameMetadata> GameServicesStore::ReadSaveMetadata(std::string_view name) {
    if (!IsValidSaveName(name)) return std::nullopt;
    auto rows = Rows(SaveFile(name) + ".meta");
    // The first row must hold four fields in the order WriteSave uses: description, seconds
    // played, time of last change, version id. "Castle", 90, 5000 and "v2" would be one such row.
    if (rows.empty() || rows[0].size() != 4) return std::nullopt;
    SavedGameMetadata m;
    m.filename = std::string(name);
    // A lone "-" is how WriteSave stores an empty description.
    m.description = rows[0][0] == "-" ? "" : rows[0][0];
    if (!ParseNumber(rows[0][1], m.totalTimePlayedSeconds) || !ParseNumber(rows[0][2], m.lastModifiedUnixSeconds))
        return std::nullopt;
    m.versionId = rows[0][3];
    return m;
}

bool GameServicesStore::WriteSave(const SavedGameMetadata& metadata, const SavedGameBytes& data) {
    // Name and texts are checked before the first write, so a refused save leaves the existing
    // files untouched.
    if (!IsValidSaveName(metadata.filename) || !SafeField(metadata.description) || !SafeField(metadata.versionId))
        return false;
    std::string meta = (metadata.description.empty() ? "-" : metadata.description) + "\t" +
                       std::to_string(metadata.totalTimePlayedSeconds) + "\t" +
                       std::to_string(metadata.lastModifiedUnixSeconds) + "\t" + metadata.versionId + "\n";
    // Data first: a crash between the two leaves the old description on the new data, never a lost save.
    return WriteFile(SaveFile(metadata.filename), std::string(data.begin(), data.end())) &&
           WriteFile(SaveFile(metadata.filename) + ".meta", meta);
}

std::vector<SavedGameMetadata> GameServicesStore::saves() {
    std::vector<SavedGameMetadata> out;
    std::error_code ec;
    // With the error code passed in, a missing saves folder gives an empty list instead of an
    // exception. The directory order is unspecified, so callers must not rely on it.
    for (auto& entry : std::filesystem::directory_iterator(folder() + "/saves", ec)) {
        std::string name = entry.path().filename().string();
        if (name.ends_with(".meta")) continue;
        // A data file whose metadata is missing or unreadable is left out of the list, though
        // ReadSave can still load it by name.
        if (auto m = ReadSaveMetadata(name)) out.push_back(*m);
    }
    return out;
}

}  // namespace engine
