#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace online {

/// Standard Base64 with "=" padding.
class Base64 {
public:
    static std::string Encode(const std::uint8_t* data, size_t size);
    static std::string Encode(std::string_view bytes) {
        return Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    static std::string Encode(const std::vector<std::uint8_t>& bytes) { return Encode(bytes.data(), bytes.size()); }

    /// The decoded bytes, or none with `error` set. Blanks (space, tab, line breaks) are skipped; the rest must be
    /// whole groups of four with padding only at the end.
    static std::optional<std::string> Decode(std::string_view text, std::string* error = nullptr);
};

}  // namespace online
