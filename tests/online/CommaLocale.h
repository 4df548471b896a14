#pragma once
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

/// Switches the C library's number formatting to a locale whose decimal separator is "," while alive. When the
/// machine has none installed, one is compiled into `scratch` with localedef; `active()` is false when that fails
/// too.
class CommaLocale {
public:
    explicit CommaLocale(const std::filesystem::path& scratch) : old_(std::setlocale(LC_NUMERIC, nullptr)) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "it_IT.UTF-8"})
            if (Try(name)) return;
        std::string command = "localedef -i de_DE -f UTF-8 '" + (scratch / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        ::setenv("LOCPATH", scratch.c_str(), 1);
        Try("de_DE.UTF-8");
    }
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, old_.c_str());
        ::unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return active_; }

private:
    bool Try(const char* name) {
        active_ = std::setlocale(LC_NUMERIC, name) != nullptr && std::string(std::localeconv()->decimal_point) == ",";
        return active_;
    }

    std::string old_;
    bool active_ = false;
};
