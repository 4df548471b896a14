#pragma once
#include <string>
#include <vector>

namespace tessel {

/// One content entry of a bundle in the build configuration: a single file, or the files of one folder that
/// match a file-name pattern. Paths use "/" as separator.
class iContent {
public:
    enum class Types { File = 0, Directory = 1 };

    Types Type = Types::File;

    /// A file entry.
    void Initialize(const std::string& path);
    /// A folder entry; an empty pattern means "*.*". Without a directory the stored path stays as it was.
    void Initialize(const std::string* directory, const std::string& pattern);
    void Initialize(const std::string& directory, const std::string& pattern) { Initialize(&directory, pattern); }

    const std::string& Pattern() const { return _pattern; }
    void Pattern(std::string pattern) { _pattern = std::move(pattern); }
    const std::string& Path() const { return _path; }
    /// Folder entry: path + "/" + pattern; file entry: its path.
    std::string Name() const;
    /// Folder entry: its path; file entry: the part before the last "/" (empty when there is none).
    std::string Directory() const;
    /// The entry's file paths, listed from the file system at each call: the file itself, or the files directly
    /// in the folder that match the pattern (in the file system's order), none whose path contains ".meta".
    std::vector<std::string> GetContents() const;

    /// "*" any run of characters, "?" one character.
    static bool Matches(std::string_view name, std::string_view pattern);

private:
    std::string _pattern;
    std::string _path;
};

}  // namespace tessel
