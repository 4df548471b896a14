#pragma once
#include <string>
#include <vector>

#include "services/tessel/iContent.h"

namespace tessel {

/// One bundle of the build configuration: where its file goes, its switches and its content entries.
class AssetBundleData {
public:
    AssetBundleData(const std::string& dir, std::string file);

    const std::string& Directory() const { return _directory; }
    /// Stored as given (no separator change).
    void Directory(std::string dir) { _directory = std::move(dir); }
    const std::string& File() const { return _file; }
    void File(std::string file) { _file = std::move(file); }
    bool Separated() const { return _separated; }
    void Separated(bool on) { _separated = on; }
    bool ForStreamedScene() const { return _streamedScene; }
    void ForStreamedScene(bool on) { _streamedScene = on; }
    int ParentNo() const { return _parent; }
    void ParentNo(int no) { _parent = no; }
    bool PlatformFolder() const { return _platformFolder; }
    void PlatformFolder(bool on) { _platformFolder = on; }
    int Options() const { return _options; }
    void Options(int options) { _options = options; }
    bool Changed() const { return _changed; }
    void Changed(bool on) { _changed = on; }

    /// The file alone when there is no folder, else folder + "/" + file.
    std::string Path() const;
    /// Splits a whole path at its last "/" (a leading "/" alone counts as no folder).
    void SetPath(const std::string& path);

    /// The content list itself.
    std::vector<iContent>& GetAllContents() { return _contents; }
    /// Every path of every entry, in entry order, listed from the file system at each call.
    std::vector<std::string> GetAllContentsPath() const;
    /// The entry at `idx`, or null.
    iContent* GetContent(int idx);
    void AddFile(const std::string& path);
    void AddDirectory(const std::string& directory, const std::string& pattern);
    /// Removes the first entry whose Name is `info`.
    void Remove(const std::string& info);

private:
    std::string _directory;
    std::string _file;
    bool _separated = false;
    bool _streamedScene = false;
    int _parent = -1;
    bool _platformFolder = false;
    int _options = 0;
    std::vector<iContent> _contents;
    bool _changed = true;
};

}  // namespace tessel
