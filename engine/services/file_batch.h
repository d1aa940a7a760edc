#pragma once
// A set of files made durable together. Each file is written under a temporary name in a staging
// directory inside the target directory, without a sync of its own; commit() then syncs them all
// at once, renames them into place in the order they were added and syncs the directory. Until
// commit() nothing of the batch shows under its own name, and a kill at any moment leaves every
// file either as it was or wholly new. A batch that is dropped uncommitted removes what it
// staged; one cut short by a kill leaves its staging directory, which the next batch into the
// same directory clears before it stages anything. Whatever holds the staging name (a link, a
// file, a FIFO) is removed as an entry, never followed.
#include <functional>
#include <string>
#include <vector>

namespace yume {

class FileBatch {
public:
    // The staging directory's name: it starts with a dot, which no plain name from outside does.
    static constexpr const char* kStagingName = ".incoming";
    // Syncs run side by side: a disk answers many outstanding syncs in the time of a few.
    static constexpr unsigned kMaxSyncThreads = 8;

    explicit FileBatch(std::string directory);
    ~FileBatch();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // Stages `bytes` for `name` (a plain file name) in the directory; a name staged again keeps
    // its first place in the order and its latest bytes. False, with a log line, when it cannot
    // be written.
    bool add(const std::string& name, const std::string& bytes);

    // Syncs what was staged, puts it in place (calling `placed` with each full path as it lands)
    // and syncs the directory. False, with a log line, when a file could not be synced or put in
    // place: nothing is placed after a failed sync; files placed before a failed rename stay.
    // The batch is empty afterwards either way.
    bool commit(const std::function<void(const std::string& path)>& placed = {});

    // Removes whatever was staged.
    void discard();

    size_t size() const { return _names.size(); }

private:
    std::string stagedPath(const std::string& name) const { return _staging + name; }
    // A new, empty staging directory in place of whatever held its name.
    bool makeStaging();
    bool syncStaged() const;

    std::string _directory; // ends with '/'
    std::string _staging;   // ends with '/'
    bool _stagingReady = false;
    std::vector<std::string> _names;
};

} // namespace yume
