#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"

namespace GV {

/// Writes a stored asset as text: a type line, then one field a line, name first, in declaration order. Floats are
/// written in their shortest exact form, so that every value (infinities and NaN included) reads back bit for bit
/// whatever the locale.
class GVAssetWriter {
public:
    explicit GVAssetWriter(std::string_view type);

    /// Starts a field line.
    GVAssetWriter& Field(std::string_view name);
    GVAssetWriter& Value(float v);
    GVAssetWriter& Value(int64_t v);
    GVAssetWriter& Value(const engine::Vector3& v);
    /// Quoted, with backslash escapes for quotes, backslashes and line breaks.
    GVAssetWriter& String(std::string_view s);
    /// Starts a record line of an array field.
    GVAssetWriter& Item();

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

/// Reads what GVAssetWriter wrote, token by token. The first failure is kept in error(); every later read fails.
class GVAssetReader {
public:
    GVAssetReader(std::string_view text, std::string_view type);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    /// The next token must be the field's name.
    bool Field(std::string_view name);
    bool Read(float& v);
    bool Read(engine::Vector3& v);
    bool Read(bool& v);
    /// An integer within [lo, hi].
    bool Read(int64_t& v, int64_t lo, int64_t hi);
    /// An array length: not more than the text left could hold, so bad input never asks for a huge allocation.
    bool ReadCount(size_t& n);
    bool String(std::string& s);
    /// True when only white space is left.
    bool AtEnd();
    /// Records the failure (the first one only) and returns false.
    bool Fail(std::string message);

private:
    std::string_view Token();

    std::string_view text_;
    size_t at_ = 0;
    std::string error_;
};

}  // namespace GV
