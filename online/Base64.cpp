/*
 * Converts bytes to Base64 text and back, three bytes to four symbols of 6 bits each. Encoding
 * cannot fail; decoding first strips blanks, then checks the length, sets the padding aside and
 * gathers symbols in a bit buffer. An empty input gives an empty result, not an error.
 */
#include "online/Base64.h"

namespace online {
namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::optional<std::string> fail(std::string* error, const char* message) {
    if (error) *error = message;
    return std::nullopt;
}

}  // namespace

std::string Base64::Encode(const std::uint8_t* data, size_t size) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        // Missing bytes of the last group stay zero bits. The single byte 0x4D (77) gives the
        // indexes 19 and 16, so "TQ==".
        std::uint32_t n = static_cast<std::uint32_t>(data[i]) << 16;
        if (i + 1 < size) n |= static_cast<std::uint32_t>(data[i + 1]) << 8;
        if (i + 2 < size) n |= data[i + 2];
        out += Alphabet[(n >> 18) & 63];
        out += Alphabet[(n >> 12) & 63];
        out += i + 1 < size ? Alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < size ? Alphabet[n & 63] : '=';
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text, std::string* error) {
    std::string symbols;
    symbols.reserve(text.size());
    for (char c : text)
        if (!isBlank(c)) symbols += c;
    if (symbols.size() % 4 != 0) return fail(error, "The input is not a valid Base64 text: its length is not a multiple of 4.");
    // At most two signs count as padding; a third "=" reaches valueOf and is refused, as is one in
    // the middle.
    size_t padding = 0;
    while (padding < 2 && padding < symbols.size() && symbols[symbols.size() - 1 - padding] == '=') ++padding;
    std::string out;
    out.reserve(symbols.size() / 4 * 3);
    std::uint32_t bits = 0;
    int count = 0;
    for (size_t i = 0; i < symbols.size() - padding; ++i) {
        int v = valueOf(symbols[i]);
        if (v < 0) return fail(error, "The input is not a valid Base64 text: it holds a character outside the alphabet.");
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out += static_cast<char>((bits >> 16) & 0xFF);
            out += static_cast<char>((bits >> 8) & 0xFF);
            out += static_cast<char>(bits & 0xFF);
            bits = 0;
            count = 0;
        }
    }
    // The count left is 0, 2 or 3, since the length is a multiple of 4 and padding at most 2.
    // Three symbols hold 18 bits, of which the low 2 are dropped; two hold 12, of which the low 4
    // are dropped. "TQ" gives 1232 >> 4 = 77.
    if (count == 3) {
        out += static_cast<char>((bits >> 10) & 0xFF);
        out += static_cast<char>((bits >> 2) & 0xFF);
    } else if (count == 2) {
        out += static_cast<char>((bits >> 4) & 0xFF);
    }
    return out;
}

}  // namespace online
