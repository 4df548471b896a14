/*
 * Stores assets as plain text and reads them back. The writer puts white space before each name,
 * value and record mark, and the reader splits on that white space, so fields must be read in the
 * order they were written. Quoted strings are the exception: they may contain blanks and are
 * scanned character by character. Reader errors are sticky, so a caller can chain reads and check
 * ok() once at the end.
 */
#include "physics/collision/GVAssetText.h"

#include <cctype>
#include <charconv>

namespace GV {

GVAssetWriter::GVAssetWriter(std::string_view type) : text_(type) {}

GVAssetWriter& GVAssetWriter::Field(std::string_view name) {
    text_ += '\n';
    text_ += name;
    return *this;
}

GVAssetWriter& GVAssetWriter::Item() {
    // The dash is a token of its own, which the reader consumes with Field("-").
    text_ += "\n -";
    return *this;
}

GVAssetWriter& GVAssetWriter::Value(float v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    text_ += ' ';
    // to_chars writes no terminating zero, so the end pointer sets the length.
    text_.append(buffer, result.ptr);
    return *this;
}

GVAssetWriter& GVAssetWriter::Value(int64_t v) {
    text_ += ' ';
    text_ += std::to_string(v);
    return *this;
}

GVAssetWriter& GVAssetWriter::Value(const engine::Vector3& v) { return Value(v.x).Value(v.y).Value(v.z); }

GVAssetWriter& GVAssetWriter::String(std::string_view s) {
    text_ += " \"";
    for (char c : s) {
        // The text a"b is stored as "a\"b", so the inner quote does not end the string.
        if (c == '"' || c == '\\') text_ += '\\';
        // A line break is written as a backslash and an n, which keeps the field on one line.
        if (c == '\n') {
            text_ += "\\n";
            continue;
        }
        text_ += c;
    }
    text_ += '"';
    return *this;
}

// Only a view is kept, so the caller's text must outlive the reader. A wrong type is recorded as
// the first error, which makes the later reads fail.
GVAssetReader::GVAssetReader(std::string_view text, std::string_view type) : text_(text) {
    if (Token() != type) Fail("not a " + std::string(type) + " asset");
}

bool GVAssetReader::Fail(std::string message) {
    // ok() tests for an empty error, so a failure needs a message that is not empty.
    if (error_.empty()) error_ = std::move(message);
    return false;
}

// Returns an empty view once the text is used up; callers treat that as a failed read.
std::string_view GVAssetReader::Token() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    const size_t start = at_;
    while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    return text_.substr(start, at_ - start);
}

bool GVAssetReader::AtEnd() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    return at_ == text_.size();
}

bool GVAssetReader::Field(std::string_view name) {
    if (!ok()) return false;
    std::string_view token = Token();
    // Array records start with "-", which belongs to the record rather than to a value.
    if (name == "-" ? token == "-" : token == name) return true;
    // The quoted token is cut to 40 characters, so damaged input cannot flood the message.
    return Fail("expected " + std::string(name) + ", found \"" + std::string(token.substr(0, 40)) + "\"");
}

bool GVAssetReader::Read(float& v) {
    if (!ok()) return false;
    const std::string_view token = Token();
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, v);
    // from_chars accepts a valid beginning, so the end is checked too: "1.5x" is refused.
    if (token.empty() || result.ec != std::errc() || result.ptr != end)
        return Fail("bad number \"" + std::string(token.substr(0, 40)) + "\"");
    return true;
}

// Stops at the first bad component; those read before it have already been changed in `v`.
bool GVAssetReader::Read(engine::Vector3& v) { return Read(v.x) && Read(v.y) && Read(v.z); }

bool GVAssetReader::Read(int64_t& v, int64_t lo, int64_t hi) {
    if (!ok()) return false;
    const std::string_view token = Token();
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, v);
    if (token.empty() || result.ec != std::errc() || result.ptr != end)
        return Fail("bad integer \"" + std::string(token.substr(0, 40)) + "\"");
    // `v` already holds the number here, so an out-of-range value reaches the caller's variable
    // even though the read fails.
    if (v < lo || v > hi) return Fail("integer " + std::to_string(v) + " out of range");
    return true;
}

bool GVAssetReader::Read(bool& v) {
    int64_t i;
    // Booleans are stored as 0 or 1; another number is an error, not true.
    if (!Read(i, 0, 1)) return false;
    v = i == 1;
    return true;
}

bool GVAssetReader::ReadCount(size_t& n) {
    int64_t v;
    // The limit is taken before the count itself is read: with 20 characters left, a count of 21
    // is refused.
    if (!Read(v, 0, static_cast<int64_t>(text_.size() - at_))) return false;
    n = static_cast<size_t>(v);
    return true;
}

bool GVAssetReader::String(std::string& s) {
    if (!ok()) return false;
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    if (at_ >= text_.size() || text_[at_] != '"') return Fail("expected a quoted string");
    s.clear();
    for (++at_; at_ < text_.size(); ++at_) {
        char c = text_[at_];
        if (c == '"') {
            ++at_;
            return true;
        }
        // An escaped character is taken here, past the test for the closing quote, so \" adds a
        // quote instead of ending the string. Except for \n, the character after the backslash
        // stands for itself.
        if (c == '\\' && ++at_ < text_.size()) c = text_[at_] == 'n' ? '\n' : text_[at_];
        s += c;
    }
    return Fail("unterminated string");
}

}  // namespace GV
