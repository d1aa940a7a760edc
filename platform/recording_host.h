#pragma once
// A host that only remembers what it was asked, in order: the default host, and the one tests
// inspect.
#include <string>
#include <vector>

#include "platform/host.h"

namespace yume {

struct HostCall {
    // The operation's name as the game calls it ("postHighScore", "vibe", ...).
    std::string method;
    // Its arguments in order; numbers in decimal.
    std::vector<std::string> args;

    bool operator==(const HostCall&) const = default;
};

class RecordingHost : public Host {
  public:
    // Installs a fresh recording host and returns it.
    static RecordingHost& installNew();

    void rateAndReviewApp(const std::string& storeUrl) override;
    void postToTwitter(const std::string& text, const std::string& imagePath) override;
    void postHighScore(int board, int score) override;
    void openRanking() override;
    void vibe() override;
    void standBy() override;

    const std::vector<HostCall>& calls() const { return _calls; }
    int count(const std::string& method) const;
    void clear() { _calls.clear(); }

  private:
    std::vector<HostCall> _calls;
};

} // namespace yume
