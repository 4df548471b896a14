#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The on-disk form of an asset bundle. Little-endian:
///
///     "PPAB"  u16 format version (1)  u16 flags (bit 0: a scene bundle)  u32 entry count
///     per entry: u8 type length, type, u16 name length, name, u32 payload length, payload
///     u32 CRC-32 of every byte before it
///
/// A bundle carries data only: text, bytes, and the names of registered object templates and scenes. Reading
/// checks every length against what is left and the checksum against the bytes, so a truncated or altered file is
/// refused as a whole.
class AssetBundleFile {
public:
    struct Entry {
        std::string name;
        std::string type;
        std::string payload;
    };
    struct Contents {
        bool streamedScenes = false;
        std::vector<Entry> entries;
    };

    static constexpr std::uint16_t kFormatVersion = 1;
    static constexpr std::size_t kMaxEntries = 4096;
    static constexpr std::size_t kMaxNameLength = 255;

    /// The file's bytes; empty (with `error` set) when an entry breaks the limits or names a duplicate.
    static std::string Pack(const Contents& contents, std::string* error = nullptr);
    /// The contents, or nothing (with `error` set) when the bytes are not a whole, unaltered bundle.
    static std::optional<Contents> Read(std::string_view bytes, std::string* error = nullptr);
    /// The checksum stored at the end of a bundle's bytes (0 when too short to hold one).
    static std::uint32_t StoredCrc(std::string_view bytes);
    static std::uint32_t Crc32(std::string_view bytes);
};

}  // namespace engine
