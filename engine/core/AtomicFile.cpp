/*
 * Replaces a file through a temporary sibling and reads files back whole. Write's steps depend on
 * their order: the data must be on disk before the rename makes it visible, and the folder is
 * flushed last so that the rename itself lasts. One process-wide hook can run just before the
 * rename.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::function<void(const std::string&)>& beforeRename() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool AtomicFile::Write(const std::string& path, const std::string& contents, unsigned mode, std::string* error) {
    // Beside the target, so both are normally on one filesystem, which rename needs.
    std::string temp = path + ".tmp";
    // The umask can strip bits from the mode here, and a leftover temporary keeps its old ones, so
    // fchmod sets them again.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return fail(error, "cannot create " + temp);
    ::fchmod(fd, mode);
    const char* p = contents.data();
    size_t left = contents.size();
    // A write may take only part of the data: with 10000 bytes left and 4096 taken, the loop goes
    // on with 5904. An interrupted call is retried from the same place.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(temp.c_str());
            return fail(error, "cannot write " + temp);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(error, "cannot flush " + temp);
    }
    ::close(fd);
    if (beforeRename()) beforeRename()(temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return fail(error, "cannot replace " + path);
    }
    std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare name such as "save.json" has no parent part, so the current folder is flushed.
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // An empty file yields an empty string, which callers can tell from the nullopt of an
    // unreadable one.
    out << in.rdbuf();
    return out.str();
}

bool AtomicFile::CreateDirectories(const std::string& path, unsigned mode) {
    std::error_code ec;
    // A folder that already exists is no error, and its mode is then changed too.
    std::filesystem::create_directories(path, ec);
    if (ec) return false;
    ::chmod(path.c_str(), mode);
    return true;
}

void AtomicFile::SetBeforeRenameHook(std::function<void(const std::string&)> hook) {
    beforeRename() = std::move(hook);
}

}  // namespace engine
