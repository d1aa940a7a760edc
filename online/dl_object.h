#pragma once
// The seasons the download dialog still has to fetch, set by the version check.
#include <string>
#include <vector>

class DLObject {
public:
    static DLObject& shared();

    // Season numbers as the version file wrote them, in the order they are fetched.
    const std::vector<std::string>& getDownloadList() const { return _downloadList; }
    void setDownloadList(std::vector<std::string> seasons) { _downloadList = std::move(seasons); }
    // The season at the front is complete.
    void popFront();
    void clear() { _downloadList.clear(); }

private:
    DLObject() = default;
    std::vector<std::string> _downloadList;
};
