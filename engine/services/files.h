#pragma once
// Files: the writable directory, ordered resource search paths, raw writes and dictionary files.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/value.h"

namespace yume {

// Writes through a temporary file, fsync and rename, so a crash leaves the old file or the new
// one, never a torn one. Creates missing parent directories.
bool writeFileAtomically(const std::string& path, const std::string& bytes);

// The pieces of a durable write, for writes that are made durable together (FileBatch).
// `bytes` into `path` in place of what it held, synced to the disk only when `sync` is set.
bool writeFileContents(const std::string& path, const std::string& bytes, bool sync);
bool syncFile(const std::string& path);
// A regular file at a name the game makes for itself (a temporary, the lock), opened (and made
// when missing) with `accessFlags` (O_WRONLY | O_TRUNC, O_RDWR...); -1 with errno set when it
// cannot be had. A name held by anything but a regular file (a FIFO, which would block the open
// until a reader came; a link; a device; a directory) is removed as an entry and made anew: the
// open neither follows a link nor waits, and what it opened is checked to be a file.
int openOwnFile(const std::string& path, int accessFlags);
// The temporary file of a write, empty and ready (openOwnFile).
int openTemporaryFile(const std::string& tmp);
// The temporary name a durable write of `path` goes through: "<path>.<process id>.tmp", so two
// writers never write into one temporary, and a name ending in ".tmp" is never content.
std::string temporaryNameFor(const std::string& path);
// Removes what writers that are gone left under temporary names in `directory`: the temporaries
// of every process but this one. For whoever holds the directory's lock (DirectoryLock), so no
// writer that is still running can lose one.
void removeLeftTemporaries(const std::string& directory);
void syncDirectory(const std::string& dir);
// Makes `dir` and whatever of its parents is missing, each synced into its parent on a disk.
// True when `dir` is a directory afterwards.
bool makeDirectories(const std::string& dir);
// True for a directory kept only in memory (tmpfs), where a sync waits for nothing and keeps
// nothing past a power cut, so durable writes skip it.
bool keptOnlyInMemory(const std::string& dir);
// Tells the lookups and the write listener that a durable write of `path` is complete.
void noteFileWritten(const std::string& path);

// A bad file is never overwritten by whoever writes that name next: it is renamed to
// "<name>.corrupt-N", N one above the highest kept so far, so whatever it holds can still be
// recovered by hand. At most kMaxCopiesAside copies of one name are kept: the oldest (lowest N)
// go first, so a store that keeps going bad never fills the disk and is always set aside. The new
// name, or empty when it could not be moved (and a log line says so).
inline constexpr size_t kMaxCopiesAside = 20;
std::string keepFileAside(const std::string& path);

// Dictionary and array files (season files, config, atlases, particles) are a few kilobytes;
// anything far larger is not one and is never read whole.
inline constexpr size_t kMaxDictionaryFileBytes = 4u << 20;
// Any other file read whole (a font is the largest, a few megabytes).
inline constexpr size_t kMaxContentFileBytes = 64u << 20;

// What reading a file from the disk gave. Only a regular file is read, and never more than its
// limit: a FIFO, a device, a directory or a link to one of them is refused before it is opened
// for reading, so nothing blocks or streams for ever.
struct FileBytes {
    enum class Status { Ok, Missing, NotRegular, TooLarge, Unreadable };
    Status status = Status::Missing;
    std::string bytes; // the contents, when Ok
    bool ok() const { return status == Status::Ok; }
    // For log lines: "is not a regular file", "is larger than N bytes", ...
    std::string problem(size_t limit) const;
};
// The whole file, when it holds at most `maxBytes`.
FileBytes readRegularFile(const std::string& path, size_t maxBytes);
// Its first `count` bytes (all of it when shorter): a header.
FileBytes readFileStart(const std::string& path, size_t count);

// Called with the path after every successful atomic write (the simulator copies saves with it).
void setFileWriteListener(std::function<void(const std::string& path)> listener);

class FileUtils {
public:
    static FileUtils& shared();

    // The default root for relative search paths (the application's resources).
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return _resourceRoot; }

    // Always ends with '/'.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return _writablePath; }

    // Entries that are not absolute are taken relative to the resource root. The root itself is
    // always searched after them.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    void addSearchPath(const std::string& path, bool front = false);

    // The first existing file of that name along the search paths; an absolute path that exists
    // is returned as it is. Empty when nothing is found. Answers, found or not, are remembered
    // until the search paths change or a file is written or removed through these services.
    std::string fullPathForFilename(const std::string& name) const;
    // Forgets every remembered answer: for files that appeared or went away behind our back.
    void purgeCachedEntries() const {
        _lookups.clear();
        _namesByLastComponent.clear();
    }
    // Forgets the answers a file at `path` could change: every name with the same last component.
    void forgetLookupsFor(const std::string& path) const;
    bool isFileExist(const std::string& nameOrPath) const;
    // The file of that name the application ships: the first along the search paths and the
    // resource root outside the writable directory. Empty when the pack has none.
    std::string shippedPathFor(const std::string& name) const;

    // The bytes of a regular file found through the search paths; nullopt when there is none or
    // it holds more than `maxBytes` (with a log line).
    std::optional<std::string> getContents(const std::string& nameOrPath, size_t maxBytes = kMaxContentFileBytes) const;
    bool writeStringToFile(const std::string& bytes, const std::string& path) const;

    // Empty dictionary or array when the file is missing or not a property list of that kind.
    // One larger than kMaxDictionaryFileBytes is not read; in the writable directory (a
    // download) it is also kept aside, so it is fetched again rather than refused for ever.
    ValueMap getValueMapFromFile(const std::string& nameOrPath) const;
    ValueVector getValueVectorFromFile(const std::string& nameOrPath) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& path) const;
    bool writeValueVectorToFile(const ValueVector& vec, const std::string& path) const;

    bool removeFile(const std::string& path) const;

private:
    std::string resolve(const std::string& dir) const;
    std::optional<std::string> getDictionaryText(const std::string& nameOrPath) const;
    std::string searchFor(const std::string& name) const;
    std::string _resourceRoot;
    std::string _writablePath;
    std::vector<std::string> _searchPaths;
    // Name to full path; an empty path remembers a miss. Every sound, font and particle file is
    // looked up again and again, and most lookups go down several search paths that lack it.
    mutable std::unordered_map<std::string, std::string> _lookups;
    // The remembered names by their last component, so a write forgets the few it concerns
    // without walking them all (the save file is written every turn).
    mutable std::unordered_map<std::string, std::vector<std::string>> _namesByLastComponent;
};

} // namespace yume
