#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The fields of a form POST: text fields and file parts, each kept in the order added. Without file parts the
/// form is sent URL-encoded, with them as multipart form data.
class WebForm {
public:
    struct Field {
        std::string name;
        std::string value;
    };
    struct FilePart {
        std::string name;
        std::vector<std::uint8_t> content;
        std::string fileName;
        std::string mimeType;
    };

    void AddField(std::string name, std::string value) { fields_.push_back({std::move(name), std::move(value)}); }
    void AddBinaryData(std::string name, std::vector<std::uint8_t> content, std::string fileName,
                       std::string mimeType = "application/octet-stream") {
        files_.push_back({std::move(name), std::move(content), std::move(fileName), std::move(mimeType)});
    }

    const std::vector<Field>& fields() const { return fields_; }
    const std::vector<FilePart>& files() const { return files_; }
    bool isMultipart() const { return !files_.empty(); }
    /// The value of the first field named `name`, or null.
    const std::string* Find(std::string_view name) const;

    /// The text fields as "name=value&..." with UTF-8 percent-encoding (space as "+").
    std::string UrlEncoded() const;
    static std::string Escape(std::string_view text);

private:
    std::vector<Field> fields_;
    std::vector<FilePart> files_;
};

}  // namespace engine
