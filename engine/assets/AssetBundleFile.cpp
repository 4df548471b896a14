/*
 * Turns a list of named entries into one byte string and back. Pack writes a fixed header, then
 * the entries in order, then a checksum over all of that. Read compares the checksum first and
 * only then walks the fields with a Reader. Both directions put entries through CheckEntry and
 * refuse a repeated name, so they agree on what a bundle may hold. The field order and widths must
 * match on both sides, or bundles already written no longer load.
 */
#include "engine/assets/AssetBundleFile.h"

#include <array>
#include <set>

namespace engine {
namespace {

constexpr std::string_view kMagic = "PPAB";
// Magic, version, flags and count take 12 bytes, so with the trailing checksum the smallest
// bundle, one without entries, has 16.
constexpr std::size_t kHeaderSize = 4 + 2 + 2 + 4;
constexpr std::size_t kMaxTypeLength = 255;

void PutU16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, v & 0xffff);
    PutU16(out, v >> 16);
}

/// Reads fields front to back; any read past the end turns it bad and yields zeros.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool good() const { return good_; }
    std::size_t left() const { return bytes_.size() - at_; }
    // `n` may be at most 4, as the result has 32 bits. The bytes 02 01 give 0x0102, which is 258.
    // Going through unsigned char matters: a negative char would be sign-extended and set the
    // higher bits too.
    std::uint32_t U(int n) {
        if (!Need(static_cast<std::size_t>(n))) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint32_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += static_cast<std::size_t>(n);
        return v;
    }
    std::string Text(std::size_t n) {
        if (!Need(n)) return {};
        std::string s(bytes_.substr(at_, n));
        at_ += n;
        return s;
    }

private:
    // Once bad, the reader stays bad even for a read that would fit, so a caller may read several
    // fields and test good() once. Comparing with left() instead of adding to at_ keeps a huge `n`
    // from wrapping around.
    bool Need(std::size_t n) {
        if (!good_ || left() < n) good_ = false;
        return good_;
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool good_ = true;
};

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// The limits match the width of the length fields: one byte for the type, two for the name, four
// for the payload. Pack's casts therefore lose nothing once an entry has passed.
bool CheckEntry(const AssetBundleFile::Entry& e, std::string* error) {
    if (e.name.empty() || e.name.size() > AssetBundleFile::kMaxNameLength)
        return Fail(error, "entry name must be 1 to 255 bytes: '" + e.name + "'");
    if (e.type.empty() || e.type.size() > kMaxTypeLength)
        return Fail(error, "entry type must be 1 to 255 bytes: '" + e.name + "'");
    if (e.payload.size() > 0xffffffffu) return Fail(error, "entry too large: '" + e.name + "'");
    return true;
}

}  // namespace

std::uint32_t AssetBundleFile::Crc32(std::string_view bytes) {
    // Built on the first call and shared by later ones. As the usual reflected CRC-32, the
    // function gives 0xCBF43926 for the text "123456789".
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xffffffffu;
    for (char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

std::string AssetBundleFile::Pack(const Contents& contents, std::string* error) {
    if (contents.entries.size() > kMaxEntries) {
        Fail(error, "too many entries");
        return {};
    }
    // Views are enough here because the entries they point into do not change during the call.
    std::set<std::string_view> names;
    std::string out(kMagic);
    PutU16(out, kFormatVersion);
    PutU16(out, contents.streamedScenes ? 1u : 0u);
    PutU32(out, static_cast<std::uint32_t>(contents.entries.size()));
    for (const Entry& e : contents.entries) {
        if (!CheckEntry(e, error)) return {};
        if (!names.insert(e.name).second) {
            Fail(error, "duplicate entry name '" + e.name + "'");
            return {};
        }
        out.push_back(static_cast<char>(e.type.size()));
        out += e.type;
        PutU16(out, static_cast<std::uint32_t>(e.name.size()));
        out += e.name;
        PutU32(out, static_cast<std::uint32_t>(e.payload.size()));
        out += e.payload;
    }
    // The checksum is computed before PutU32 appends anything, so it covers exactly the bytes in
    // front of it.
    PutU32(out, Crc32(out));
    return out;
}

std::uint32_t AssetBundleFile::StoredCrc(std::string_view bytes) {
    if (bytes.size() < 4) return 0;
    Reader r(bytes.substr(bytes.size() - 4));
    return r.U(4);
}

std::optional<AssetBundleFile::Contents> AssetBundleFile::Read(std::string_view bytes, std::string* error) {
    if (bytes.size() < kHeaderSize + 4 || bytes.substr(0, 4) != kMagic) {
        Fail(error, "not an asset bundle");
        return std::nullopt;
    }
    std::string_view body = bytes.substr(0, bytes.size() - 4);
    if (Crc32(body) != StoredCrc(bytes)) {
        Fail(error, "checksum mismatch (damaged or altered bundle)");
        return std::nullopt;
    }
    Reader r(body);
    r.Text(4);
    std::uint32_t version = r.U(2);
    std::uint32_t flags = r.U(2);
    std::uint32_t count = r.U(4);
    if (version != kFormatVersion) {
        Fail(error, "unsupported bundle format " + std::to_string(version));
        return std::nullopt;
    }
    if (count > kMaxEntries) {
        Fail(error, "too many entries");
        return std::nullopt;
    }
    Contents contents;
    contents.streamedScenes = (flags & 1u) != 0;
    // These are copies, unlike in Pack: each entry is moved into a vector that may reallocate,
    // which could leave a view of its name dangling.
    std::set<std::string> names;
    for (std::uint32_t i = 0; i < count && r.good(); ++i) {
        Entry e;
        e.type = r.Text(r.U(1));
        e.name = r.Text(r.U(2));
        std::uint32_t size = r.U(4);
        // Leaving the loop here keeps the reader good, but the entry count then falls short and
        // the test after the loop reports the bundle as malformed.
        if (size > r.left()) break;
        e.payload = r.Text(size);
        if (!r.good()) break;
        if (!CheckEntry(e, error)) return std::nullopt;
        if (!names.insert(e.name).second) {
            Fail(error, "duplicate entry name '" + e.name + "'");
            return std::nullopt;
        }
        contents.entries.push_back(std::move(e));
    }
    // Bytes left over after the last entry are refused as well, even when the checksum matches.
    if (!r.good() || contents.entries.size() != count || r.left() != 0) {
        Fail(error, "truncated or malformed bundle");
        return std::nullopt;
    }
    return contents;
}

}  // namespace engine
