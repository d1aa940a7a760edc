#include "engine/services/directory_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/services/files.h"

namespace fs = std::filesystem;

namespace yume {

namespace {

// The process that holds the lock, as it wrote itself into the file: for the one line only.
std::string holderOf(int fd) {
    char text[24] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    size_t digits = 0;
    while (n > 0 && digits < static_cast<size_t>(n) && text[digits] >= '0' && text[digits] <= '9') ++digits;
    return std::string(text, digits);
}

} // namespace

DirectoryLock::DirectoryLock(const std::string& directory) {
    const std::string path = (fs::path(directory) / kFileName).string();
    // Never followed: whatever else holds the name is removed as an entry.
    _fd = openOwnFile(path, O_RDWR);
    if (_fd < 0) {
        _problem = "no lock can be made at " + path + ": " + std::strerror(errno);
        log("#### %s; going on without one", _problem.c_str());
        return;
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            const std::string holder = holderOf(_fd);
            _status = Status::HeldElsewhere;
            _problem = "another copy" + (holder.empty() ? std::string() : " (process " + holder + ")") +
                       " is using " + directory;
        } else {
            _problem = "no lock can be taken on " + path + ": " + std::strerror(error);
            log("#### %s; going on without one", _problem.c_str());
        }
        ::close(_fd);
        _fd = -1;
        return;
    }
    _status = Status::Held;
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(_fd, 0) != 0 || ::pwrite(_fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        log("#### cannot note this process in %s", path.c_str());
    removeLeftTemporaries(directory);
}

DirectoryLock::~DirectoryLock() {
    // Closing the file lets go of the lock; the file stays for the next program.
    if (_fd >= 0) ::close(_fd);
}

} // namespace yume
