#pragma once
// The seasons the download dialog still has to fetch, set by the version check, each with the
// server's own stamp for it.
#include <optional>
#include <string>
#include <vector>

class DLObject {
public:
    static DLObject& shared();

    // Season numbers as the version file wrote them, in the order they are fetched.
    const std::vector<std::string>& getDownloadList() const { return _downloadList; }
    // `stamps[i]` is the version file's stamp of `seasons[i]`; a list set without them (of
    // another length) knows no stamp.
    void setDownloadList(std::vector<std::string> seasons, std::vector<int> stamps = {});
    // The server's stamp of the season at the front, when the version file gave one.
    std::optional<int> frontStamp() const;
    // The season at the front is complete.
    void popFront();
    void clear();

private:
    DLObject() = default;
    std::vector<std::string> _downloadList;
    std::vector<std::optional<int>> _stamps; // as long as _downloadList
};
