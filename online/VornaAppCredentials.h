#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace online {

/// The application's id and secret for the handshake and the envelope: settings read at run time, never
/// compiled in and never logged. They come from VORNA_APP_ID and VORNA_APP_SECRET when both are set, else from
/// the owner-only file "vorna-app" in a data folder (two lines: id, secret), which the embedded service and the
/// game share.
struct VornaAppCredentials {
    std::string appId;
    std::string appSecret;

    static constexpr const char* FileName = "vorna-app";

    /// None when neither the environment nor the folder's file holds both values.
    static std::optional<VornaAppCredentials> Load(const std::filesystem::path& dataFolder);
    /// As Load; when nothing is found, draws a fresh id and secret from the secure random generator and writes
    /// them to the folder's file (folder 0700, file 0600, written atomically). None with `error` set on failure.
    static std::optional<VornaAppCredentials> LoadOrCreate(const std::filesystem::path& dataFolder,
                                                           std::string* error = nullptr);
};

}  // namespace online
