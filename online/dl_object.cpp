/*
 * Holds the process-wide queue of seasons to download beside an equally long queue of their
 * stamps, changed together so that index i means one season in both.
 */
#include "online/dl_object.h"

DLObject& DLObject::shared() {
    static DLObject instance;
    return instance;
}

void DLObject::setDownloadList(std::vector<std::string> seasons, std::vector<int> stamps) {
    _downloadList = std::move(seasons);
    _stamps.assign(_downloadList.size(), std::nullopt);
    // Two seasons with one stamp would leave the pairing unknown, so both slots stay empty.
    if (stamps.size() == _downloadList.size())
        for (size_t i = 0; i < stamps.size(); ++i) _stamps[i] = stamps[i];
}

std::optional<int> DLObject::frontStamp() const {
    return _stamps.empty() ? std::nullopt : _stamps.front();
}

void DLObject::popFront() {
    if (_downloadList.empty()) return;
    _downloadList.erase(_downloadList.begin());
    _stamps.erase(_stamps.begin());
}

void DLObject::clear() {
    _downloadList.clear();
    _stamps.clear();
}
