// What the HTTP client does the same over any transport (libcurl on the desktop, fetch in the
// browser): which addresses it follows, and answers handed out on the main thread.
#include <string_view>

#include "engine/core/log.h"
#include "engine/services/http_client.h"

namespace yume {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

} // namespace

// Only the web: a file:// or other address must never reach the transport from game data.
bool isWebAddress(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (startsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    }
    return false;
}

std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

HttpClient& HttpClient::shared() {
    static HttpClient instance;
    return instance;
}

void HttpClient::deliverLater(HttpResponse response, std::function<void(const HttpResponse&)> onDone) {
    std::lock_guard lock(_mutex);
    _finished.push_back({std::move(response), std::move(onDone)});
    _answered.notify_all();
}

void HttpClient::dispatchFinished() {
    std::unique_lock lock(_mutex);
    // Called every frame: nothing to hand out costs no allocation.
    if (_finished.empty()) return;
    std::deque<Finished> ready;
    ready.swap(_finished);
    const std::size_t generation = _generation;
    lock.unlock();
    for (auto& done : ready) {
        {
            std::lock_guard lock(_mutex);
            // A callback that shut the client down drops the answers still in hand.
            if (_generation != generation) return;
            --_outstanding;
        }
        const HttpResponse& response = done.response;
        if (!response.succeeded) {
            log("#### HTTP request \"%s\" failed: %s", response.tag.c_str(), response.error.c_str());
        }
        if (done.onDone) done.onDone(response);
    }
}

void HttpClient::dispatchUntil(std::chrono::steady_clock::time_point until) {
    for (;;) {
        dispatchFinished();
        std::unique_lock lock(_mutex);
        if (!_answered.wait_until(lock, until, [this] { return !_finished.empty(); })) return;
    }
}

bool HttpClient::idle() const {
    std::lock_guard lock(_mutex);
    return _outstanding == 0;
}

} // namespace yume
