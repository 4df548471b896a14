/*
 * Checks a whole XML document in one forward pass and picks out two of its texts on the way.
 * Control descends from the document to its root element, and from there element and content
 * reading call each other for each level of nesting. They all share one read position that only
 * moves forward, and the first failure, which stops every level by returning false. Results go
 * straight into the caller's key object, so Read hands that object out only after the entire
 * document has passed.
 */
#include "online/RsaKeyXml.h"

#include <cstdint>

namespace online {
namespace {

// Limits the recursion, and so the stack a deeply nested document can use. The root has depth 0,
// so 65 nested levels are read and the 66th is refused.
constexpr int MaxDepth = 64;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Bytes from 0x80 up belong to multi-byte UTF-8 characters and are accepted without decoding. The
// cast is needed because plain char may be signed, which would make those bytes negative.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// A small, strict reader: enough of XML 1.0 for a key document (elements, attributes, text, entities, comments,
// CDATA, processing instructions), rejecting anything that is not well formed.
class XmlReader {
public:
    explicit XmlReader(std::string_view text) : s_(text) {}

    // Skips a UTF-8 byte order mark first, since it would otherwise stand where the root's '<' is
    // expected. The root's collected text is dropped; what matters is the key filled during the
    // descent and that nothing but blanks and skippable markup follows the root.
    bool ReadDocument(RsaKeyXml& key) {
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        if (!SkipMisc()) return false;
        if (!Peek('<')) return Fail("the document has no root element");
        std::string text;
        if (!ReadElement(key, text, 0)) return false;
        if (!SkipMisc()) return false;
        if (pos_ != s_.size()) return Fail("text after the root element");
        return true;
    }

    const std::string& error() const { return error_; }

private:
    // Keeps the first message only, with the position at that moment. It returns false so that
    // callers can fail and leave in one statement.
    bool Fail(const char* message) {
        if (error_.empty()) error_ = std::string(message) + " (at offset " + std::to_string(pos_) + ")";
        return false;
    }
    bool Peek(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
    // Here substr throws if the position is past the end, so every advance must leave pos_ at or
    // below s_.size().
    bool StartsWith(std::string_view p) const { return s_.substr(pos_, p.size()) == p; }
    void SkipBlanks() {
        while (pos_ < s_.size() && isBlank(s_[pos_])) ++pos_;
    }
    // Moves just behind the end marker. When the marker is missing the position stays put, so the
    // reported offset points at the markup left open and not at the end of the text.
    bool SkipPast(std::string_view end) {
        size_t at = s_.find(end, pos_);
        if (at == std::string_view::npos) return Fail("unterminated markup");
        pos_ = at + end.size();
        return true;
    }

    // Blanks, comments, processing instructions and a document type outside the root element.
    bool SkipMisc() {
        for (;;) {
            SkipBlanks();
            if (StartsWith("<?")) {
                if (!SkipPast("?>")) return false;
            } else if (StartsWith("<!--")) {
                if (!SkipPast("-->")) return false;
            } else if (StartsWith("<!DOCTYPE")) {
                if (!SkipPast(">")) return false;
            } else {
                return true;
            }
        }
    }

    bool ReadName(std::string& name) {
        size_t start = pos_;
        while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
        if (pos_ == start) return Fail("a name was expected");
        name = std::string(s_.substr(start, pos_ - start));
        return true;
    }

    // Starts at '&' and appends one character to `out`. The 12-character limit on the distance to
    // ';' keeps a stray '&' from pairing with a semicolon far away. For "&#x41;" the name is
    // "#x41" and the digits are "41", giving 4 * 16 + 1 = 65, which is 'A'.
    bool ReadEntity(std::string& out) {
        size_t end = s_.find(';', pos_);
        if (end == std::string_view::npos || end - pos_ > 12) return Fail("malformed entity");
        std::string_view name = s_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        if (name == "amp") return out += '&', true;
        if (name == "lt") return out += '<', true;
        if (name == "gt") return out += '>', true;
        if (name == "quot") return out += '"', true;
        if (name == "apos") return out += '\'', true;
        if (name.size() >= 2 && name[0] == '#') {
            bool hex = name[1] == 'x';
            std::uint32_t cp = 0;
            std::string_view digits = name.substr(hex ? 2 : 1);
            if (digits.empty()) return Fail("malformed character reference");
            for (char c : digits) {
                int v = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (v < 0) return Fail("malformed character reference");
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
                // Checked after each digit, so the value is at most 0x10FFFF before the next
                // multiplication and cannot overflow 32 bits, however many digits follow.
                if (cp > 0x10FFFF) return Fail("character reference out of range");
            }
            if (cp < 0x80) {
                out += static_cast<char>(cp);
            } else {
                // Keys are Base64 text; other characters are kept only as a marker that the text is not Base64.
                out += '?';
            }
            return true;
        }
        return Fail("unknown entity");
    }

    // Checks the attributes' form and discards their names and values. It succeeds without
    // consuming the '>' or '/' it stops at, because the caller needs that character to tell an
    // empty element from one with content.
    bool ReadAttributes() {
        for (;;) {
            SkipBlanks();
            if (Peek('>') || Peek('/')) return true;
            std::string name;
            if (!ReadName(name)) return false;
            SkipBlanks();
            if (!Peek('=')) return Fail("'=' expected after an attribute name");
            ++pos_;
            SkipBlanks();
            if (!Peek('"') && !Peek('\'')) return Fail("attribute value must be quoted");
            // The value runs to the same kind of quote that opened it, so a '>' or the other quote
            // inside it does not end the tag.
            char quote = s_[pos_++];
            size_t end = s_.find(quote, pos_);
            if (end == std::string_view::npos) return Fail("unterminated attribute value");
            pos_ = end + 1;
        }
    }

    // Reads one element at '<'; appends its text (all descendant text) to `text`.
    bool ReadElement(RsaKeyXml& key, std::string& text, int depth) {
        if (depth > MaxDepth) return Fail("elements nested too deeply");
        ++pos_;
        std::string name;
        if (!ReadName(name) || !ReadAttributes()) return false;
        // Document order: an element counts as "first" by its start tag, so claim the slot now.
        std::optional<std::string>* slot = nullptr;
        // The flag is needed besides the optional, which stays unset until the element ends. In
        // "<Modulus>a<Modulus>b</Modulus></Modulus>" the inner element finds the slot claimed, and
        // the outer one stores "ab".
        if (name == "Modulus" && !key.modulus && !claimedModulus_) slot = &key.modulus, claimedModulus_ = true;
        if (name == "Exponent" && !key.exponent && !claimedExponent_) slot = &key.exponent, claimedExponent_ = true;
        std::string inner;
        if (StartsWith("/>")) {
            pos_ += 2;
        } else {
            ++pos_;
            if (!ReadContent(key, inner, name, depth)) return false;
        }
        if (slot) *slot = inner;
        // Passing the text up is what gives an enclosing element the text of its descendants, in
        // document order.
        text += inner;
        return true;
    }

    bool ReadContent(RsaKeyXml& key, std::string& inner, const std::string& name, int depth) {
        for (;;) {
            if (pos_ >= s_.size()) return Fail("unterminated element");
            if (StartsWith("</")) {
                pos_ += 2;
                std::string closing;
                if (!ReadName(closing)) return false;
                if (closing != name) return Fail("mismatched end tag");
                SkipBlanks();
                if (!Peek('>')) return Fail("'>' expected");
                ++pos_;
                return true;
            }
            // The longer openings must be tested before the plain '<'. Otherwise a comment or
            // CDATA section would be taken for an element and fail at its name.
            if (StartsWith("<!--")) {
                if (!SkipPast("-->")) return false;
            } else if (StartsWith("<![CDATA[")) {
                // The opening mark has 9 characters and the closing one 3. For "<![CDATA[AB]]>" at
                // offset 0, start is 9 and the position afterwards is 14, so 14 - 3 - 9 = 2
                // characters are copied, with no entity decoding.
                size_t start = pos_ + 9;
                pos_ = start;
                if (!SkipPast("]]>")) return false;
                inner += s_.substr(start, pos_ - 3 - start);
            } else if (StartsWith("<?")) {
                if (!SkipPast("?>")) return false;
            } else if (Peek('<')) {
                if (!ReadElement(key, inner, depth + 1)) return false;
            } else if (Peek('&')) {
                if (!ReadEntity(inner)) return false;
            } else {
                // Blanks and line breaks are kept, so a key wrapped over several lines comes out
                // with its breaks.
                inner += s_[pos_++];
            }
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
    std::string error_;
    bool claimedModulus_ = false;
    bool claimedExponent_ = false;
};

}  // namespace

std::optional<RsaKeyXml> RsaKeyXml::Read(std::string_view xml, std::string* error) {
    RsaKeyXml key;
    XmlReader reader(xml);
    // A failure late in the document can leave `key` partly filled; returning none discards it.
    // `error` may be null and is left untouched on success.
    if (!reader.ReadDocument(key)) {
        if (error) *error = reader.error();
        return std::nullopt;
    }
    return key;
}

}  // namespace online
