#include "engine/services/files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/plist.h"
#include "engine/services/traded_files.h"

namespace fs = std::filesystem;

namespace yume {

namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string_view lastComponent(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

// A directory in memory (tmpfs, ramfs) has no disk to reach: a sync there waits for nothing and
// keeps nothing past a power cut, so its writes skip it. Asked once per directory.
bool keptOnlyInMemory(const std::string& dir) {
#if defined(__linux__)
    static std::mutex guard;
    static std::unordered_map<std::string, bool> answers;
    std::lock_guard lock(guard);
    auto known = answers.find(dir);
    if (known != answers.end()) return known->second;
    struct statfs info {};
    // A directory not made yet is asked again once it is.
    if (::statfs(dir.c_str(), &info) != 0) return false;
    const bool inMemory = static_cast<unsigned long>(info.f_type) == TMPFS_MAGIC ||
                          static_cast<unsigned long>(info.f_type) == RAMFS_MAGIC;
    answers.emplace(dir, inMemory);
    return inMemory;
#elif defined(__EMSCRIPTEN__)
    // In the browser every file lives in memory until the page stores the whole directory in
    // IndexedDB, which it does after each durable write.
    (void)dir;
    return true;
#else
    (void)dir;
    return false;
#endif
}

namespace {

// Puts the finished temporary file in the place of the old one, atomically. In memory the two
// trade names instead: the next write reuses the old file rather than making one and dropping
// one, which is what most of a write costs there, and the temporary holds the version before.
bool putInPlace(const std::string& tmp, const std::string& path, bool inMemory) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    if (inMemory && ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) return true;
#else
    (void)inMemory;
#endif
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// Reads a regular file, `limit` bytes at most, or one byte more when the whole file is wanted:
// that byte tells a file that is too large from one that just fits, whatever size the file
// claims (a file in /proc claims none). Touches nothing shared and logs nothing, so decoders on
// worker threads read through it too.
FileBytes readBounded(const std::string& path, size_t limit, bool wholeFile) {
    FileBytes out;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        out.status = errno == ENOENT || errno == ENOTDIR ? FileBytes::Status::Missing : FileBytes::Status::Unreadable;
        return out;
    }
    // A FIFO would block the read until a writer came, a device would stream without end.
    if (!S_ISREG(info.st_mode)) {
        out.status = FileBytes::Status::NotRegular;
        return out;
    }
    // Without waiting, should the name have become a FIFO since; checked again once open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        out.status = errno == ENOENT ? FileBytes::Status::Missing : FileBytes::Status::Unreadable;
        return out;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        out.status = FileBytes::Status::NotRegular;
        return out;
    }
    const size_t wanted = wholeFile ? limit + 1 : limit;
    // The recorded size only sizes the first room; one byte beyond it finds the end in one read.
    const size_t recorded = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    out.bytes.resize(std::min(wanted, std::max<size_t>(recorded + 1, 4096)));
    size_t got = 0;
    while (got < wanted) {
        if (got == out.bytes.size()) out.bytes.resize(std::min(wanted, out.bytes.size() * 2));
        const ssize_t n = ::read(fd, out.bytes.data() + got, out.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return FileBytes{FileBytes::Status::Unreadable, {}};
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (wholeFile && got > limit) return FileBytes{FileBytes::Status::TooLarge, {}};
    out.bytes.resize(got);
    out.status = FileBytes::Status::Ok;
    return out;
}

} // namespace

int openOwnFile(const std::string& path, int accessFlags) {
    const int flags = accessFlags | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (int attempt = 0;; ++attempt) {
        const int fd = ::open(path.c_str(), flags, 0644);
        if (fd >= 0) {
            struct stat info {};
            if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return fd;
            ::close(fd);
        } else if (errno != ELOOP && errno != ENXIO && errno != EISDIR) {
            return -1; // a missing directory (ENOENT), no right to write...
        }
        // The name is the game's own: whatever holds it goes, as an entry (a directory with all
        // it holds; a link inside it is removed, never followed).
        std::error_code ec;
        if (attempt > 0 || (fs::remove_all(path, ec), ec)) {
            log("#### %s is not a regular file and cannot be removed", path.c_str());
            errno = EEXIST;
            return -1;
        }
        log("#### %s was not a regular file; removed", path.c_str());
    }
}

// (O_NONBLOCK changes nothing for the writes to a regular file.)
int openTemporaryFile(const std::string& tmp) {
    return openOwnFile(tmp, O_WRONLY | O_TRUNC);
}

std::string temporaryNameFor(const std::string& path) {
    return path + "." + std::to_string(::getpid()) + ".tmp";
}

void removeLeftTemporaries(const std::string& directory) {
    const std::string own = "." + std::to_string(::getpid()) + ".tmp";
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.ends_with(".tmp") || name.ends_with(own)) continue;
        const std::string_view stem = std::string_view(name).substr(0, name.size() - 4);
        const size_t dot = stem.rfind('.');
        if (dot == std::string_view::npos || dot + 1 == stem.size() ||
            stem.find_first_not_of("0123456789", dot + 1) != std::string_view::npos)
            continue;
        std::error_code removeError;
        fs::remove_all(it->path(), removeError);
        if (removeError) log("#### cannot remove the left temporary %s", it->path().c_str());
    }
}

namespace {

std::function<void(const std::string&)>& writeListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}

} // namespace

void setFileWriteListener(std::function<void(const std::string& path)> listener) {
    writeListener() = std::move(listener);
}

// The directory part of a path: "." for a bare name, "/" for a file at the root.
std::string_view directoryOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

bool writeFileContents(const std::string& path, const std::string& bytes, bool sync) {
    const int fd = openTemporaryFile(path);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes) && (!sync || ::fsync(fd) == 0);
    ok = (::close(fd) == 0) && ok;
    return ok;
}

bool syncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void syncDirectory(const std::string& dir) {
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

bool makeDirectories(const std::string& dir) {
    std::error_code ec;
    fs::path made = fs::path(dir).lexically_normal();
    if (!made.empty() && !made.has_filename()) made = made.parent_path(); // "a/b/" names "a/b"
    // The directories still missing, innermost first: each is synced into its parent once made,
    // so a power cut right after cannot take the new directory (and what lands in it) away.
    std::vector<fs::path> missing;
    for (fs::path p = made; !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    if (missing.empty()) return fs::is_directory(made, ec);
    fs::create_directories(made, ec);
    if (ec) return false;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const fs::path parent = it->has_parent_path() ? it->parent_path() : fs::path(".");
        if (!keptOnlyInMemory(parent.string())) syncDirectory(parent.string());
    }
    return true;
}

void noteFileWritten(const std::string& path) {
    // A file just written (a downloaded season, a save) must be found at once.
    FileUtils::shared().forgetLookupsFor(path);
    if (writeListener()) writeListener()(path);
}

bool writeFileAtomically(const std::string& path, const std::string& bytes) {
    const std::string tmp = temporaryNameFor(path);
    const std::string dir(directoryOf(path));
    bool sync = !keptOnlyInMemory(dir);
    if (!sync && traded_files::write(path, tmp, bytes)) {
        noteFileWritten(path);
        return true;
    }
    // The directory nearly always exists (the save is written every turn): it is made only when
    // the file cannot be created without it, which saves a lookup on every write.
    bool written = writeFileContents(tmp, bytes, sync);
    if (!written && errno == ENOENT) {
        makeDirectories(dir);
        sync = !keptOnlyInMemory(dir);
        written = writeFileContents(tmp, bytes, sync);
    }
    if (!written || !putInPlace(tmp, path, !sync)) {
        ::unlink(tmp.c_str());
        log("#### cannot write %s", path.c_str());
        return false;
    }
    // Make the rename itself durable.
    if (sync) syncDirectory(dir);
    noteFileWritten(path);
    return true;
}

namespace {

// The numbers of the copies of `path` kept aside, lowest first.
std::vector<long> copiesAside(const std::string& path) {
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".corrupt-";
    std::vector<long> numbers;
    std::error_code ec;
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() - prefix.size() > 9) continue;
        if (name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) continue;
        numbers.push_back(std::stol(name.substr(prefix.size())));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string asideName(const std::string& path, long n) {
    return path + ".corrupt-" + std::to_string(n);
}

constexpr long kHighestAside = 999999999;

} // namespace

std::string keepFileAside(const std::string& path) {
    traded_files::forget(path);
    const std::vector<long> kept = copiesAside(path);
    // Room for this one: the oldest copies go, as entries (a directory set aside goes whole).
    // Numbers that would run out of digits start again at 1, with every copy gone.
    const bool renumber = !kept.empty() && kept.back() >= kHighestAside;
    size_t dropped = 0;
    while (dropped < kept.size() && (renumber || kept.size() - dropped >= kMaxCopiesAside)) {
        std::error_code ec;
        fs::remove_all(asideName(path, kept[dropped]), ec);
        if (ec) break;
        ++dropped;
    }
    if (dropped > 0) log("#### %s: the %zu oldest copies kept aside dropped", path.c_str(), dropped);
    const long n = kept.empty() || renumber ? 1 : kept.back() + 1;
    const std::string aside = asideName(path, n);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(aside, ec))) {
        log("#### %s cannot be kept aside: %s is in the way", path.c_str(), aside.c_str());
        return {};
    }
    if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
    log("#### %s cannot be kept aside", path.c_str());
    return {};
}

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

// Relative roots are made absolute at once, so a full path found once stays valid wherever it is
// looked up again.
static std::string absoluteDir(const std::string& dir) {
    if (dir.empty()) return dir;
    std::error_code ec;
    auto abs = fs::absolute(dir, ec);
    return withSlash(ec ? dir : abs.lexically_normal().string());
}

void FileUtils::setResourceRoot(const std::string& dir) {
    _resourceRoot = absoluteDir(dir);
    purgeCachedEntries();
}

void FileUtils::setWritablePath(const std::string& dir) {
    _writablePath = absoluteDir(dir);
    purgeCachedEntries();
    traded_files::forgetAll();
    if (!_writablePath.empty()) makeDirectories(_writablePath);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths = paths;
    purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    purgeCachedEntries();
    if (front)
        _searchPaths.insert(_searchPaths.begin(), path);
    else
        _searchPaths.push_back(path);
}

std::string FileUtils::resolve(const std::string& dir) const {
    if (!dir.empty() && dir.front() == '/') return withSlash(dir);
    return withSlash(_resourceRoot + dir);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    auto known = _lookups.find(name);
    if (known != _lookups.end()) return known->second;
    std::string found = searchFor(name);
    _lookups.emplace(name, found);
    _namesByLastComponent[std::string(lastComponent(name))].push_back(name);
    return found;
}

// Matching on the last component alone also covers names spelt with "./" or "..". Forgetting
// every answer instead would send the next sounds and fonts down the search paths again after
// each save.
void FileUtils::forgetLookupsFor(const std::string& path) const {
    auto names = _namesByLastComponent.find(std::string(lastComponent(path)));
    if (names == _namesByLastComponent.end()) return;
    for (const std::string& name : names->second) _lookups.erase(name);
    _namesByLastComponent.erase(names);
}

std::string FileUtils::searchFor(const std::string& name) const {
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    for (auto& dir : _searchPaths) {
        std::string candidate = resolve(dir) + name;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = _resourceRoot + name;
    return isRegularFile(candidate) ? candidate : std::string();
}

std::string FileUtils::shippedPathFor(const std::string& name) const {
    if (name.empty() || name.front() == '/') return {};
    auto outsideWritable = [this](const std::string& dir) {
        return _writablePath.empty() || dir.compare(0, _writablePath.size(), _writablePath) != 0;
    };
    std::vector<std::string> dirs;
    for (auto& dir : _searchPaths) dirs.push_back(resolve(dir));
    dirs.push_back(_resourceRoot);
    for (auto& dir : dirs) {
        if (!outsideWritable(dir)) continue;
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& nameOrPath) const {
    // A remembered answer without copying its path: sounds are checked every time they play.
    auto known = _lookups.find(nameOrPath);
    if (known != _lookups.end()) return !known->second.empty();
    return !fullPathForFilename(nameOrPath).empty();
}

std::string FileBytes::problem(size_t limit) const {
    switch (status) {
    case Status::Ok: return "was read";
    case Status::Missing: return "is missing";
    case Status::NotRegular: return "is not a regular file";
    case Status::TooLarge: return "holds more than " + std::to_string(limit) + " bytes";
    case Status::Unreadable: return "cannot be read";
    }
    return {};
}

FileBytes readRegularFile(const std::string& path, size_t maxBytes) {
    return readBounded(path, maxBytes, true);
}

FileBytes readFileStart(const std::string& path, size_t count) {
    return readBounded(path, count, false);
}

std::optional<std::string> FileUtils::getContents(const std::string& nameOrPath, size_t maxBytes) const {
    std::string path = fullPathForFilename(nameOrPath);
    if (path.empty()) return std::nullopt;
    FileBytes file = readRegularFile(path, maxBytes);
    if (!file.ok()) {
        log("#### %s %s; not read", path.c_str(), file.problem(maxBytes).c_str());
        return std::nullopt;
    }
    return std::move(file.bytes);
}

bool FileUtils::writeStringToFile(const std::string& bytes, const std::string& path) const {
    return writeFileAtomically(path, bytes);
}

std::optional<std::string> FileUtils::getDictionaryText(const std::string& nameOrPath) const {
    std::string path = fullPathForFilename(nameOrPath);
    if (path.empty()) return std::nullopt;
    FileBytes file = readRegularFile(path, kMaxDictionaryFileBytes);
    if (file.ok()) return std::move(file.bytes);
    const bool downloaded = !_writablePath.empty() && path.rfind(_writablePath, 0) == 0;
    const bool setAside = downloaded && file.status == FileBytes::Status::TooLarge;
    const std::string aside = setAside ? keepFileAside(path) : std::string();
    if (setAside) forgetLookupsFor(path);
    log("#### %s %s, not a dictionary file; not read%s%s", nameOrPath.c_str(),
        file.problem(kMaxDictionaryFileBytes).c_str(), aside.empty() ? "" : ", kept as ", aside.c_str());
    return std::nullopt;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& nameOrPath) const {
    auto text = getDictionaryText(nameOrPath);
    if (!text) return {};
    auto value = plist::parse(*text);
    if (!value || value->getType() != Value::Type::Map) {
        log("#### %s is not a dictionary file", nameOrPath.c_str());
        return {};
    }
    return std::move(value->asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& nameOrPath) const {
    auto text = getDictionaryText(nameOrPath);
    if (!text) return {};
    auto value = plist::parse(*text);
    if (!value || value->getType() != Value::Type::Vector) {
        log("#### %s is not an array file", nameOrPath.c_str());
        return {};
    }
    return std::move(value->asValueVector());
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path) const {
    return writeFileAtomically(path, plist::serialize(map));
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vec, const std::string& path) const {
    return writeFileAtomically(path, plist::serialize(Value(vec)));
}

bool FileUtils::removeFile(const std::string& path) const {
    std::error_code ec;
    forgetLookupsFor(path);
    traded_files::forget(path);
    return fs::remove(path, ec);
}

} // namespace yume
