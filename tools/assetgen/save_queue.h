#pragma once
// Encodes and writes finished pictures on worker threads while the next ones are drawn.
#include <deque>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace assetgen {

class SaveQueue {
  public:
    // A job returns an empty string on success, else what went wrong.
    using Job = std::function<std::string()>;

    explicit SaveQueue(unsigned workers);
    ~SaveQueue(); // waits for every job
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    // Waits for the oldest job first when all workers are busy.
    void add(Job job);
    // Waits for everything; the failures, in the order the jobs were added.
    std::vector<std::string> finish();

  private:
    void collectOldest();
    unsigned _workers;
    std::deque<std::future<std::string>> _running;
    std::vector<std::string> _failures;
};

} // namespace assetgen
