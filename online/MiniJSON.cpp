/*
 * Converts between JSON text and JsonValue trees. Reading is recursive descent: one Reader carries
 * a single position through the text, ReadValue picks a method by the first character, and objects
 * and lists call back into it one level deeper. Writing mirrors this, with writeValue, writeTable
 * and writeList appending to one shared string. Both directions report failure as a false return
 * that travels up through the callers, and the public methods then drop the partial result.
 */
#include "online/MiniJSON.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace online {
namespace {

// Deeper nesting than any reply of the service; it keeps hostile input, and a table that holds itself, from
// exhausting the stack. The reader and the writer keep the same bound.
constexpr int MaxDepth = 512;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The lead byte's high bits tell the length and each later byte carries six bits. U+20AC takes
// three bytes: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, so E2 82 AC. Surrogates are not checked
// here, so callers must replace them first.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Views the text without copying it, so the text must outlive the reader. After a success pos_
// stands just past what was read; after a failure it may stand anywhere inside, so the reader
// cannot go on from there.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool ReadValue(JsonValue& out, int depth) {
        if (depth > MaxDepth) return false;
        SkipBlanks();
        if (AtEnd()) return false;
        char c = text_[pos_];
        if (c == '{') return ReadObject(out, depth);
        if (c == '[') return ReadArray(out, depth);
        if (c == '"') {
            std::string s;
            if (!ReadString(s)) return false;
            out = JsonValue(std::move(s));
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return ReadNumber(out);
        if (ReadWord("true")) return out = JsonValue(true), true;
        if (ReadWord("false")) return out = JsonValue(false), true;
        if (ReadWord("null")) return out = JsonValue(), true;
        return false;
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    void SkipBlanks() {
        while (!AtEnd() && isBlank(text_[pos_])) ++pos_;
    }
    bool ReadWord(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    // Starts on the opening brace. Commas are skipped like blanks rather than demanded, so
    // {"a":1,,"b":2,} reads as two members; ReadArray does the same. out receives the table only
    // at the closing brace, and text that ends earlier returns false.
    bool ReadObject(JsonValue& out, int depth) {
        ++pos_;
        auto table = MakeTable();
        for (;;) {
            SkipBlanks();
            if (AtEnd()) return false;
            char c = text_[pos_];
            if (c == '}') {
                ++pos_;
                out = JsonValue(std::move(table));
                return true;
            }
            if (c == ',') {
                ++pos_;
                continue;
            }
            if (c != '"') return false;
            std::string key;
            if (!ReadString(key)) return false;
            SkipBlanks();
            if (AtEnd() || text_[pos_] != ':') return false;
            ++pos_;
            JsonValue value;
            if (!ReadValue(value, depth + 1)) return false;
            table->Set(std::move(key), std::move(value));
        }
    }

    bool ReadArray(JsonValue& out, int depth) {
        ++pos_;
        auto list = MakeList();
        for (;;) {
            SkipBlanks();
            if (AtEnd()) return false;
            char c = text_[pos_];
            if (c == ']') {
                ++pos_;
                out = JsonValue(std::move(list));
                return true;
            }
            if (c == ',') {
                ++pos_;
                continue;
            }
            JsonValue value;
            if (!ReadValue(value, depth + 1)) return false;
            list->push_back(std::move(value));
        }
    }

    // Four hexadecimal digits at pos_; the caller has checked that four characters remain.
    std::optional<char32_t> ReadHex4() {
        unsigned value = 0;
        auto r = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, value, 16);
        // from_chars stops at the first character that is not a hexadecimal digit, so the end
        // pointer proves that all four were used; "12G4" stops after two.
        bool ok = r.ec == std::errc() && r.ptr == text_.data() + pos_ + 4 && text_[pos_] != '+' && text_[pos_] != '-';
        pos_ += 4;
        if (!ok) return std::nullopt;
        return static_cast<char32_t>(value);
    }

    // After "\u": a high surrogate followed by an escaped low surrogate is one character; a lone half is U+FFFD.
    bool ReadUnicodeEscape(std::string& out) {
        // Text too short for four digits fails the whole string, while four bad characters only
        // make the escape vanish without output.
        if (text_.size() - pos_ < 4) return false;
        auto unit = ReadHex4();
        if (!unit) return true;
        char32_t cp = *unit;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            bool pairFollows = text_.size() - pos_ >= 6 && text_[pos_] == '\\' && text_[pos_ + 1] == 'u';
            if (pairFollows) {
                size_t save = pos_;
                pos_ += 2;
                auto low = ReadHex4();
                if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                    // Each half gives ten bits. For D83D and DE00: 0x10000 + (0x3D << 10) + 0x200
                    // = 0x1F600.
                    appendUtf8(out, 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00));
                    return true;
                }
                pos_ = save;
            }
            appendUtf8(out, 0xFFFD);
            return true;
        }
        if (cp >= 0xDC00 && cp <= 0xDFFF) cp = 0xFFFD;
        appendUtf8(out, cp);
        return true;
    }

    // Starts on the opening quote and ends past the closing one. Bytes outside escapes are copied
    // unchecked. A false return means the text ended too early.
    bool ReadString(std::string& out) {
        ++pos_;
        for (;;) {
            if (AtEnd()) return false;
            char c = text_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (AtEnd()) return false;
            char e = text_[pos_++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u':
                    if (!ReadUnicodeEscape(out)) return false;
                    break;
                default: break;  // an unknown escape drops both characters
            }
        }
    }

    // Collects a run of characters that can occur in a number, then requires from_chars to use all
    // of it, so "1-2" fails, and so does "1e999", which is out of range. The value is a double
    // even for integral text, exact for integers up to 2^53.
    bool ReadNumber(JsonValue& out) {
        size_t start = pos_;
        while (!AtEnd() && std::string_view("0123456789+-.eE").find(text_[pos_]) != std::string_view::npos) ++pos_;
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        double value = 0;
        auto r = std::from_chars(first, last, value, std::chars_format::general);
        if (r.ec != std::errc() || r.ptr != last) return false;
        out = JsonValue(value);
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

// Next code point of UTF-8 text; malformed bytes read as U+FFFD, one byte at a time.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    if (b < 0x80) return ++i, b;
    int length = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    // Stepping one byte, not the claimed length, lets valid text after a broken sequence still be
    // read, and i grows on each call, so writeString's loop ends.
    if (length == 0 || i + length > s.size()) return ++i, 0xFFFD;
    // Drops the length bits of the lead byte: for length 3 the mask is 0xFF >> 4 = 0x0F, so E2
    // leaves 2.
    char32_t cp = b & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return ++i, 0xFFFD;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // A longer form than needed is refused: E0 80 AF would give 0x2F, which fits one byte. Length
    // 2 needs no test, since its lead bytes start at C2.
    bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return ++i, 0xFFFD;
    i += length;
    return cp;
}

void appendUnitEscape(std::string& out, unsigned unit) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", unit);
    out += buf;
}

void writeString(std::string& out, std::string_view s) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        char32_t cp = nextCodePoint(s, i);
        switch (cp) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\b': out += "\\b"; continue;
            case '\f': out += "\\f"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            default: break;
        }
        if (cp >= 0x20 && cp <= 0x7E) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            appendUnitEscape(out, cp);
        } else {
            // Splits into surrogates, the reverse of ReadUnicodeEscape: 0x1F600 - 0x10000 =
            // 0xF600, whose upper ten bits 0x3D give D83D and lower ten 0x200 give DE00.
            appendUnitEscape(out, 0xD800 + ((cp - 0x10000) >> 10));
            appendUnitEscape(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    out += '"';
}

bool writeValue(std::string& out, const JsonValue& value, int depth);

bool writeTable(std::string& out, const JsonTable& table, int depth) {
    if (depth > MaxDepth) return false;
    out += '{';
    bool first = true;
    for (auto& [key, v] : table) {
        if (!first) out += ", ";
        first = false;
        writeString(out, key);
        out += ':';
        if (!writeValue(out, v, depth + 1)) return false;
    }
    out += '}';
    return true;
}

bool writeList(std::string& out, const JsonList& list, int depth) {
    if (depth > MaxDepth) return false;
    out += '[';
    bool first = true;
    for (auto& v : list) {
        if (!first) out += ", ";
        first = false;
        if (!writeValue(out, v, depth + 1)) return false;
    }
    out += ']';
    return true;
}

// Hands its own depth on unchanged, because writeTable and writeList already add one for their
// members.
bool writeValue(std::string& out, const JsonValue& value, int depth) {
    if (value.isNull()) {
        out += "null";
    } else if (value.isBool()) {
        out += value.asBool() ? "true" : "false";
    } else if (value.isDouble()) {
        // FormatNumber would give "NaN" or "Infinity", which JSON has no form for, so the whole
        // encoding fails instead.
        if (!std::isfinite(value.asDouble())) return false;
        out += MiniJSON::FormatNumber(value.asDouble());
    } else if (value.isInteger()) {
        out += value.ToText();
    } else if (value.isString()) {
        writeString(out, value.asString());
    } else if (value.isList()) {
        return writeList(out, *value.list(), depth);
    } else if (value.isTable()) {
        return writeTable(out, *value.table(), depth);
    }
    return true;
}

}  // namespace

JsonValue MiniJSON::jsonDecode(std::string_view json) {
    JsonValue value;
    Reader reader(json);
    if (!reader.ReadValue(value, 0)) return JsonValue();
    return value;
}

std::optional<std::string> MiniJSON::jsonEncode(const JsonValue& json) {
    std::string out;
    out.reserve(BUILDER_CAPACITY);
    if (!writeValue(out, json, 0)) return std::nullopt;
    return out;
}

std::optional<std::string> MiniJSON::jsonEncode(const JsonTable& json) {
    std::string out;
    out.reserve(BUILDER_CAPACITY);
    if (!writeTable(out, json, 0)) return std::nullopt;
    return out;
}

std::optional<std::string> MiniJSON::jsonEncode(const JsonList& json) {
    std::string out;
    out.reserve(BUILDER_CAPACITY);
    if (!writeList(out, json, 0)) return std::nullopt;
    return out;
}

// Keys and values are text and nothing nests, so no value can be refused and the result always
// holds text.
std::optional<std::string> MiniJSON::jsonEncode(const OrderedTextMap& json) {
    std::string out;
    out.reserve(BUILDER_CAPACITY);
    out += '{';
    bool first = true;
    for (auto& [key, value] : json) {
        if (!first) out += ", ";
        first = false;
        writeString(out, key);
        out += ':';
        writeString(out, value);
    }
    out += '}';
    return out;
}

// Rounds to 15 digits first, then places the point by hand. 1234.5 becomes 1.23450000000000e+03,
// digits "12345" and exponent 3, so four digits go before the point. Since the exponent is read
// after rounding, 999999999999999.9 gives "1E+15".
std::string MiniJSON::FormatNumber(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which would otherwise print a sign.
    if (value == 0) return "0";
    // to_chars ignores the locale; printf would write a decimal comma wherever the process's locale has one.
    char buf[32];
    *std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific, 14).ptr = '\0';
    // buf is "[-]d.dddddddddddddde[+-]xx": gather the 15 significant digits and the exponent.
    std::string_view s(buf);
    bool negative = s.front() == '-';
    if (negative) s.remove_prefix(1);
    size_t e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (c != '.') digits += c;
    // e counts from after the sign, so a negative number needs one more to find the exponent in
    // buf.
    int exponent = std::atoi(buf + (negative ? 1 : 0) + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + exp;
    }
    // 0.05 has digits "5" and exponent -2: one zero goes between the point and the digits.
    if (exponent < 0) return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    size_t integral = static_cast<size_t>(exponent) + 1;
    // 1500 has digits "15" and four integral places, so two zeros restore what the trimming
    // removed.
    if (digits.size() <= integral) return out + digits + std::string(integral - digits.size(), '0');
    return out + digits.substr(0, integral) + "." + digits.substr(integral);
}

}  // namespace online
