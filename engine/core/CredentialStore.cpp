/*
 * Keeps secrets as key and value pairs in one text file, with a duplicate beside it to recover
 * from. Only the chosen path stays in memory: each Set, Get, Delete or state() call goes through
 * load(), which parses the main file and falls back to the duplicate when that fails. Set and
 * Delete then change the loaded map and hand it to store(), which writes it out whole. Both must
 * ask refuseDamaged() first, since a damaged store loads as an empty map and writing that would
 * wipe the secrets.
 */
#include "engine/core/CredentialStore.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using Values = std::map<std::string, std::string, std::less<>>;

// The file: a header line, one "hex(key)=hex(value)" line per secret (hex keeps any byte on one line), and a
// last line "check=" with the CRC-32 of everything before it. A store written before the header and checksum
// existed holds the secret lines alone.
constexpr std::string_view kHeader = "credentials 1\n";
// This word is not valid hex, so parseLines() fails on the check line, and a new-format file that
// lost its header is not taken for the older form.
constexpr std::string_view kCheck = "check=";

std::string& customPath() {
    static std::string p;
    return p;
}

std::string hex(std::string_view s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Unsigned, so that a byte of 0x80 or more does not give a negative index.
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::optional<std::string> unhex(std::string_view s) {
    // Empty input passes and gives an empty string, so an empty secret under the key "k" survives
    // the round trip as "6b=".
    if (s.size() % 2) return std::nullopt;
    auto v = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = v(s[i]), lo = v(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::string crc32(std::string_view data) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : data) {
        crc ^= c;
        // The mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    char text[9];
    std::snprintf(text, sizeof text, "%08x", crc ^ 0xffffffffu);
    return text;
}

// Secret lines; false at the first line that is not one.
bool parseLines(std::string_view text, Values& out) {
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) return false;
        auto key = unhex(std::string_view(line).substr(0, eq));
        auto value = unhex(std::string_view(line).substr(eq + 1));
        if (!key || !value) return false;
        out[*key] = *value;
    }
    return true;
}

std::optional<Values> parse(const std::string& text) {
    Values out;
    if (!text.starts_with(kHeader)) {
        // The older form: the secret lines alone. An empty file is a store emptied by damage.
        if (text.empty() || text.back() != '\n' || !parseLines(text, out)) return std::nullopt;
        return out;
    }
    // The search starts before the final newline, to find where the check line begins. With no
    // secrets the text is 14 header bytes and 15 check bytes: rfind starts at 27 and finds 13, so
    // the body is the first 14 bytes. A file cut right after its header has no earlier newline and
    // is rejected.
    size_t last = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string::npos;
    if (text.back() != '\n' || last == std::string::npos) return std::nullopt;
    std::string_view checkLine = std::string_view(text).substr(last + 1, text.size() - last - 2);
    std::string_view body = std::string_view(text).substr(0, last + 1);
    if (!checkLine.starts_with(kCheck) || checkLine.substr(kCheck.size()) != crc32(body)) return std::nullopt;
    if (!parseLines(body.substr(kHeader.size()), out)) return std::nullopt;
    return out;
}

std::string format(const Values& values) {
    std::string out(kHeader);
    for (auto& [k, v] : values) out += hex(k) + "=" + hex(v) + "\n";
    // operator+ leaves out unchanged, so the CRC covers the header and secret lines but not
    // "check=", the same bytes parse() takes as body.
    return out + std::string(kCheck) + crc32(out) + "\n";
}

void tightenPermissions(const std::string& p) {
    struct stat st{};
    // Mode 0644 & 077 is 044, so it is reset; 0600 gives 0 and is left alone. A missing file fails
    // stat and is skipped.
    if (::stat(p.c_str(), &st) == 0 && (st.st_mode & 077)) {
        Log::Warning("The credential store was readable by others; its permissions are reset to owner-only.");
        ::chmod(p.c_str(), 0600);
    }
}

bool writeFile(const std::string& p, const std::string& text) {
    std::string dir = p.substr(0, p.find_last_of('/'));
    if (!dir.empty() && dir != p) AtomicFile::CreateDirectories(dir, 0700);
    std::string error;
    if (!AtomicFile::Write(p, text, 0600, &error)) {
        Log::Error("The credential store " + p + " could not be written: " + error);
        return false;
    }
    return true;
}

struct Loaded {
    CredentialStore::State state = CredentialStore::State::Missing;
    Values values;
};

// The store as it stands; a store that cannot be read is put back from a readable copy.
Loaded load() {
    std::string p = CredentialStore::path(), copy = CredentialStore::copyPath();
    tightenPermissions(p);
    std::error_code ec;
    bool present = std::filesystem::exists(p, ec), copyPresent = std::filesystem::exists(copy, ec);
    auto text = AtomicFile::Read(p);
    if (auto values = text ? parse(*text) : std::nullopt) return {CredentialStore::State::Ready, *values};
    if (!present && !copyPresent) return {};
    auto copyText = AtomicFile::Read(copy);
    auto copyValues = copyText ? parse(*copyText) : std::nullopt;
    // Also reached when the main file is gone and the copy exists but does not parse: something
    // was kept here, so it must not pass for Missing.
    if (!copyValues) return {CredentialStore::State::Damaged, {}};
    Log::Warning("The credential store " + p + (present ? " could not be read" : " was missing") +
                 "; it is restored from its copy " + copy);
    // The result is ignored: the values are already in hand, and a failed write is tried again at
    // the next load.
    writeFile(p, *copyText);
    return {CredentialStore::State::Ready, *copyValues};
}

bool store(const Values& values) {
    std::string text = format(values);
    if (!writeFile(CredentialStore::path(), text)) return false;
    // The copy follows the store; should it fail, the store itself still holds the change.
    writeFile(CredentialStore::copyPath(), text);
    return true;
}

bool refuseDamaged(const Loaded& loaded) {
    if (loaded.state != CredentialStore::State::Damaged) return false;
    Log::Error("The credential store " + CredentialStore::path() +
               " cannot be read and has no readable copy; it is left as it is and nothing is written to it");
    return true;
}

}  // namespace

bool CredentialStore::Set(std::string_view key, std::string_view secret) {
    auto loaded = load();
    if (refuseDamaged(loaded)) return false;
    loaded.values[std::string(key)] = std::string(secret);
    return store(loaded.values);
}

std::optional<std::string> CredentialStore::Get(std::string_view key) {
    auto loaded = load();
    // Missing and Damaged both give an empty map here; state() tells them apart.
    auto it = loaded.values.find(key);
    if (it == loaded.values.end()) return std::nullopt;
    return it->second;
}

bool CredentialStore::Delete(std::string_view key) {
    auto loaded = load();
    if (refuseDamaged(loaded)) return false;
    auto it = loaded.values.find(key);
    // Nothing to remove counts as success, and the files are not rewritten.
    if (it == loaded.values.end()) return true;
    loaded.values.erase(it);
    return store(loaded.values);
}

CredentialStore::State CredentialStore::state() { return load().state; }

void CredentialStore::SetPath(std::string path) { customPath() = std::move(path); }

std::string CredentialStore::path() {
    return customPath().empty() ? Application::persistentDataPath() + "/credentials" : customPath();
}

std::string CredentialStore::copyPath() { return path() + ".copy"; }

}  // namespace engine
