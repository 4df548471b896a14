#include "engine/core/CredentialStore.h"

#include <sys/stat.h>

#include <map>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string& customPath() {
    static std::string p;
    return p;
}

// One "key=hex(value)" line per secret: hex keeps any byte on one line.
std::string hex(std::string_view s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::optional<std::string> unhex(std::string_view s) {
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

std::map<std::string, std::string, std::less<>> readAll() {
    std::map<std::string, std::string, std::less<>> out;
    std::string p = CredentialStore::path();
    struct stat st{};
    if (::stat(p.c_str(), &st) == 0 && (st.st_mode & 077)) {
        Log::Warning("The credential store was readable by others; its permissions are reset to owner-only.");
        ::chmod(p.c_str(), 0600);
    }
    auto text = AtomicFile::Read(p);
    if (!text) return out;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        auto key = unhex(std::string_view(line).substr(0, eq));
        auto value = unhex(std::string_view(line).substr(eq + 1));
        if (key && value) out[*key] = *value;
    }
    return out;
}

bool writeAll(const std::map<std::string, std::string, std::less<>>& values) {
    std::string out;
    for (auto& [k, v] : values) out += hex(k) + "=" + hex(v) + "\n";
    std::string p = CredentialStore::path();
    std::string dir = p.substr(0, p.find_last_of('/'));
    if (!dir.empty() && dir != p) AtomicFile::CreateDirectories(dir, 0700);
    std::string error;
    if (!AtomicFile::Write(p, out, 0600, &error)) {
        Log::Error("The credential store could not be written: " + error);
        return false;
    }
    return true;
}

}  // namespace

bool CredentialStore::Set(std::string_view key, std::string_view secret) {
    auto all = readAll();
    all[std::string(key)] = std::string(secret);
    return writeAll(all);
}

std::optional<std::string> CredentialStore::Get(std::string_view key) {
    auto all = readAll();
    auto it = all.find(key);
    if (it == all.end()) return std::nullopt;
    return it->second;
}

bool CredentialStore::Delete(std::string_view key) {
    auto all = readAll();
    auto it = all.find(key);
    if (it == all.end()) return true;
    all.erase(it);
    return writeAll(all);
}

void CredentialStore::SetPath(std::string path) { customPath() = std::move(path); }

std::string CredentialStore::path() {
    return customPath().empty() ? Application::persistentDataPath() + "/credentials" : customPath();
}

}  // namespace engine
