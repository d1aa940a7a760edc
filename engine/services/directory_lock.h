#pragma once
// One program at a time on a writable directory. The lock is an advisory lock on the file
// ".lock" in the directory, held for as long as this object lives (and let go by the system when
// the process ends, however it ends, so a killed program leaves no stale lock behind). A second
// program on the same directory finds it held and says so instead of writing beside the first.
#include <string>

namespace yume {

class DirectoryLock {
public:
    static constexpr const char* kFileName = ".lock";
    enum class Status {
        Held,          // this process holds the directory
        HeldElsewhere, // another program holds it: do not write there
        Unavailable,   // no lock could be made (a read-only directory...): nothing to guard
    };

    // Takes the lock of `directory` (which exists) without waiting.
    explicit DirectoryLock(const std::string& directory);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    Status status() const { return _status; }
    // For the one line a program says when it cannot go on: "another copy (process 123) is using
    // DIR", or why no lock could be made.
    const std::string& problem() const { return _problem; }

private:
    int _fd = -1;
    Status _status = Status::Unavailable;
    std::string _problem;
};

} // namespace yume
