#include "engine/services/traded_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/services/files.h"

namespace yume::traded_files {

namespace {

// The two files of one path. Each is known by its inode, so a name that now holds something else
// (removed, replaced, made a link by someone else) is never taken for ours.
struct Pair {
    std::string path;
    int atTemporary = -1; // the file under the temporary name: the next version goes into it
    int atName = -1;      // the file under the path, when one of our writes put it there
    dev_t device = 0;
    ino_t temporaryInode = 0, nameInode = 0;
    std::uint64_t lastUse = 0;
};

void closeFile(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void letGo(Pair& pair) {
    closeFile(pair.atTemporary);
    closeFile(pair.atName);
}

bool writeAllAt(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The save, the settings and a few more: more paths than this are let go of, longest unused first.
constexpr size_t kKeptPaths = 4;

class Registry {
public:
    bool write(const std::string& path, const std::string& tmp, const std::string& bytes) {
        std::lock_guard lock(_guard);
        Pair& pair = pairFor(path);
        pair.lastUse = ++_uses;
        if (writeTemporary(pair, tmp, bytes) && trade(pair, tmp)) return true;
        drop(path);
        return false;
    }

    void forget(const std::string& path) {
        std::lock_guard lock(_guard);
        drop(path);
    }

    void forgetAll() {
        std::lock_guard lock(_guard);
        for (Pair& pair : _pairs) letGo(pair);
        _pairs.clear();
    }

private:
    Pair& pairFor(const std::string& path) {
        auto known = std::find_if(_pairs.begin(), _pairs.end(), [&](const Pair& p) { return p.path == path; });
        if (known != _pairs.end()) return *known;
        if (_pairs.size() >= kKeptPaths) {
            auto oldest = std::min_element(_pairs.begin(), _pairs.end(), [](const Pair& a, const Pair& b) { return a.lastUse < b.lastUse; });
            letGo(*oldest);
            _pairs.erase(oldest);
        }
        _pairs.push_back(Pair{path});
        return _pairs.back();
    }

    void drop(const std::string& path) {
        auto known = std::find_if(_pairs.begin(), _pairs.end(), [&](const Pair& p) { return p.path == path; });
        if (known == _pairs.end()) return;
        letGo(*known);
        _pairs.erase(known);
    }

    // The whole of `bytes` in the file under the temporary name, and nothing after them. The old
    // file there is written over when the name still holds it; otherwise the name is opened anew.
    static bool writeTemporary(Pair& pair, const std::string& tmp, const std::string& bytes) {
        struct stat info {};
        const bool stillOurs = pair.atTemporary >= 0 && ::fstatat(AT_FDCWD, tmp.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                               S_ISREG(info.st_mode) && info.st_dev == pair.device && info.st_ino == pair.temporaryInode;
        if (!stillOurs) {
            closeFile(pair.atTemporary);
            pair.atTemporary = openTemporaryFile(tmp);
            if (pair.atTemporary < 0 || ::fstat(pair.atTemporary, &info) != 0) return false;
            pair.device = info.st_dev;
            pair.temporaryInode = info.st_ino;
        }
        if (!writeAllAt(pair.atTemporary, bytes)) return false;
        const auto size = static_cast<off_t>(bytes.size());
        return info.st_size <= size || ::ftruncate(pair.atTemporary, size) == 0;
    }

    // The finished file takes the path's name; the file it replaces, if any, takes the temporary
    // name and holds the version before.
    static bool trade(Pair& pair, const std::string& tmp) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
        if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, pair.path.c_str(), RENAME_EXCHANGE) == 0) {
            std::swap(pair.atTemporary, pair.atName);
            std::swap(pair.temporaryInode, pair.nameInode);
            return true;
        }
#else
        errno = ENOENT;
#endif
        // Nothing to trade with yet: the first write of the file.
        if (errno != ENOENT || std::rename(tmp.c_str(), pair.path.c_str()) != 0) return false;
        closeFile(pair.atName);
        pair.atName = std::exchange(pair.atTemporary, -1);
        pair.nameInode = pair.temporaryInode;
        return true;
    }

    std::mutex _guard;
    std::vector<Pair> _pairs;
    std::uint64_t _uses = 0;
};

// Never destroyed, so a write made while the program ends still finds it; the files it holds
// open are closed with the process.
Registry& registry() {
    static Registry* instance = new Registry();
    return *instance;
}

} // namespace

bool write(const std::string& path, const std::string& tmp, const std::string& bytes) {
    return registry().write(path, tmp, bytes);
}

void forget(const std::string& path) { registry().forget(path); }

void forgetAll() { registry().forgetAll(); }

} // namespace yume::traded_files
