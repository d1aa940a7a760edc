#include "engine/services/file_batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/log.h"
#include "engine/services/files.h"

namespace fs = std::filesystem;

namespace yume {

FileBatch::FileBatch(std::string directory) : _directory(std::move(directory)) {
    if (_directory.empty() || _directory.back() != '/') _directory += '/';
    _staging = _directory + kStagingName + "/";
}

FileBatch::~FileBatch() { discard(); }

namespace {

// Whatever is at `entry` goes as an entry: a link is unlinked, never followed (so the folder it
// points to is left alone), a file or a FIFO is unlinked, and only a real directory is emptied,
// where remove_all unlinks the links it meets rather than following them.
bool removeEntry(const fs::path& entry) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(entry, ec);
    if (ec || !fs::exists(status)) return !ec || ec == std::errc::no_such_file_or_directory;
    if (fs::is_directory(status))
        fs::remove_all(entry, ec);
    else
        fs::remove(entry, ec);
    return !ec;
}

} // namespace

bool FileBatch::makeStaging() {
    // The staging directory's own name, without the trailing '/' that would go through a link.
    const fs::path entry = _directory + kStagingName;
    std::error_code ec;
    // Whatever a batch cut short, or anyone else, left at the name is of no use to anyone.
    if (!removeEntry(entry) || !fs::create_directory(entry, ec) || ec) {
        log("#### cannot make the staging directory %s", _staging.c_str());
        return false;
    }
    return true;
}

bool FileBatch::add(const std::string& name, const std::string& bytes) {
    if (!_stagingReady) {
        _stagingReady = makeStaging();
        if (!_stagingReady) return false;
    }
    const bool known = std::find(_names.begin(), _names.end(), name) != _names.end();
    if (!writeFileContents(stagedPath(name), bytes, false)) {
        log("#### cannot write %s", stagedPath(name).c_str());
        return false;
    }
    if (!known) _names.push_back(name);
    return true;
}

bool FileBatch::syncStaged() const {
    if (keptOnlyInMemory(_directory)) return true;
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto work = [&] {
        // The shared counter gives each index to exactly one thread, and a thread that finishes
        // early takes more. A failure is noted but doesn't stop the rest.
        for (size_t i = next++; i < _names.size(); i = next++)
            if (!syncFile(stagedPath(_names[i]))) ok = false;
    };
    const size_t threads = std::min<size_t>(kMaxSyncThreads, _names.size());
    std::vector<std::thread> helpers;
    // This thread is one of them; a helper that cannot start leaves its share to the others.
    for (size_t i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    // Helpers use this function's locals, so they must all finish before it returns.
    for (auto& helper : helpers) helper.join();
    return ok;
}

bool FileBatch::commit(const std::function<void(const std::string& path)>& placed) {
    if (_names.empty()) {
        discard();
        return true;
    }
    // Contents are synced before any rename, so a crash can't leave a final name pointing at data
    // that never reached the disk.
    if (!syncStaged()) {
        log("#### cannot sync the files staged in %s", _staging.c_str());
        discard();
        return false;
    }
    bool ok = true;
    for (const std::string& name : _names) {
        const std::string path = _directory + name;
        // A failed rename stops the loop: files already placed stay, and the rest go with the
        // staging directory.
        if (std::rename(stagedPath(name).c_str(), path.c_str()) != 0) {
            log("#### cannot write %s", path.c_str());
            ok = false;
            break;
        }
        // Runs before the callback, so the write is already noted when placed sees the path.
        noteFileWritten(path);
        if (placed) placed(path);
    }
    // The renames reach the disk before anything that counts on them (the season's stamp).
    if (!keptOnlyInMemory(_directory)) syncDirectory(_directory);
    discard();
    return ok;
}

void FileBatch::discard() {
    _names.clear();
    if (!_stagingReady) return;
    removeEntry(_directory + kStagingName);
    _stagingReady = false;
}

} // namespace yume
