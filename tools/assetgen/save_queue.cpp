/*
 * Runs jobs as async tasks, at most _workers at a time, and collects them oldest first so failures
 * keep the order of adding.
 */
#include "tools/assetgen/save_queue.h"

#include <algorithm>
#include <utility>

namespace assetgen {

SaveQueue::SaveQueue(unsigned workers) : _workers(std::max(1u, workers)) {}

SaveQueue::~SaveQueue() {
    finish();
}

void SaveQueue::add(Job job) {
    while (_running.size() >= _workers)
        collectOldest();
    _running.push_back(std::async(std::launch::async, std::move(job)));
}

void SaveQueue::collectOldest() {
    std::string failure = _running.front().get();
    _running.pop_front();
    if (!failure.empty()) _failures.push_back(std::move(failure));
}

std::vector<std::string> SaveQueue::finish() {
    while (!_running.empty())
        collectOldest();
    // Hands the failures over and leaves the list empty for further use.
    return std::exchange(_failures, {});
}

} // namespace assetgen
