/*
 * Keeps three lists as text files in one folder: "pending" and "completed" hold a transaction and
 * a product split by a tab, "owned" holds bare product identifiers. Nothing but the folder setting
 * is cached: each call reads its file afresh, and a change rewrites the whole file. The lists are
 * independent, so moving a purchase from pending to completed takes two calls. As changes are
 * read, modify, write with no lock, they must not overlap.
 */
#include "engine/sdk/PurchaseStore.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// An empty string means the default folder, so clearing it on reset is enough to undo SetFolder.
std::string& folderSetting() {
    static std::string folder;
    static const bool resetHook = (FrameHooks::Add(FrameHooks::Point::Reset, [] { folder.clear(); }), true);
    (void)resetHook;
    return folder;
}

std::string PathOf(std::string_view file) { return PurchaseStore::folder() + "/" + std::string(file); }

/// Identifiers are written one record a line, fields split by a tab.
bool SafeField(std::string_view text) {
    // A separator inside a field would shift the record: transaction "a\tb" with product "c" would
    // read back as transaction "a" and product "b\tc".
    return !text.empty() && text.find_first_of("\t\n\r") == std::string_view::npos;
}

std::vector<std::string> Lines(std::string_view file) {
    std::vector<std::string> out;
    std::stringstream in(AtomicFile::Read(PathOf(file)).value_or(""));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

bool WriteLines(std::string_view file, const std::vector<std::string>& lines) {
    std::string text;
    for (auto& line : lines) text += line + "\n";
    std::string error;
    if (!AtomicFile::CreateDirectories(PurchaseStore::folder(), 0700) ||
        !AtomicFile::Write(PathOf(file), text, 0600, &error)) {
        Log::Error("The store could not write " + std::string(file) + ": " + error);
        return false;
    }
    return true;
}

std::vector<PurchaseStore::Purchase> Purchases(std::string_view file) {
    std::vector<PurchaseStore::Purchase> out;
    for (auto& line : Lines(file)) {
        auto tab = line.find('\t');
        // Both sides of the tab must have text, so "\tcoins" (tab at 0) and "T1\t" (tab at 2, size
        // 3) are skipped instead of giving half a purchase.
        if (tab != std::string::npos && tab > 0 && tab + 1 < line.size())
            out.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return out;
}

// Fields are checked before the file is touched, so a refused purchase leaves it unchanged.
bool Append(std::string_view file, const PurchaseStore::Purchase& p) {
    if (!SafeField(p.transactionID) || !SafeField(p.productId)) return false;
    auto lines = Lines(file);
    lines.push_back(p.transactionID + "\t" + p.productId);
    return WriteLines(file, lines);
}

}  // namespace

void PurchaseStore::SetFolder(std::string folder) { folderSetting() = std::move(folder); }

std::string PurchaseStore::folder() {
    const std::string& f = folderSetting();
    return f.empty() ? Application::persistentDataPath() + "/purchasing" : f;
}

std::vector<PurchaseStore::Purchase> PurchaseStore::pending() { return Purchases("pending"); }

bool PurchaseStore::AddPending(const Purchase& purchase) { return Append("pending", purchase); }

bool PurchaseStore::RemovePending(std::string_view transactionID) {
    auto lines = Lines("pending");
    // The tab must follow the identifier directly, so removing "T1" leaves "T10\tcoins" alone. The
    // size test comes first because it keeps the index of that tab within the line.
    auto removed = std::erase_if(lines, [&](const std::string& l) {
        return l.size() > transactionID.size() && l.compare(0, transactionID.size(), transactionID) == 0 &&
               l[transactionID.size()] == '\t';
    });
    // With no match the file is not rewritten. False can also mean that a match was found but the
    // write failed.
    return removed > 0 && WriteLines("pending", lines);
}

std::vector<PurchaseStore::Purchase> PurchaseStore::completed() { return Purchases("completed"); }

bool PurchaseStore::AddCompleted(const Purchase& purchase) { return Append("completed", purchase); }

std::vector<std::string> PurchaseStore::owned() { return Lines("owned"); }

bool PurchaseStore::AddOwned(std::string_view productId) {
    if (!SafeField(productId)) return false;
    auto lines = Lines("owned");
    // Owning a product twice is not an error: the call succeeds without a second line or a write.
    if (std::find(lines.begin(), lines.end(), productId) != lines.end()) return true;
    lines.emplace_back(productId);
    return WriteLines("owned", lines);
}

}  // namespace engine
