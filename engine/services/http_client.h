#pragma once
// Asynchronous HTTP GET. Transfers run on one worker thread (libcurl); answers wait until the
// main thread collects them with dispatchFinished(), which the Director does at the start of each
// frame, or with dispatchUntil() while the frame loop waits for the next frame, so every callback
// runs on the main thread inside the frame loop.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace yume {

// An absolute http:// or https:// address (any case) with something after the scheme: the only
// addresses send() follows.
bool isWebAddress(std::string_view url);

// `text` as it may stand in an address: every byte but letters, digits and "-._~" written as
// %XX, so a name with a space, a newline or a '#' asks for that name and nothing else.
std::string percentEncoded(std::string_view text);

struct HttpResponse {
    std::string tag;
    // True only for a finished transfer whose final answer, after any redirects, has a 2xx
    // status: a 3xx left at the end (no Location, or one not followed) is a failure.
    bool succeeded = false;
    // 0 when no answer arrived (refused, timed out, bad address).
    long statusCode = 0;
    std::string body;
    // Why the request failed; empty on success.
    std::string error;
};

struct HttpRequest {
    // Absolute http:// or https:// address.
    std::string url;
    std::string tag;
    std::function<void(const HttpResponse&)> onDone;
    // A tighter cap on the body than the client's for this request; 0 keeps the client's.
    std::size_t maxBodyBytes = 0;
    // A tighter limit on the whole transfer than the client's for this request; 0 keeps the client's.
    std::chrono::milliseconds totalTimeout{0};
};

class HttpClient {
  public:
    static HttpClient& shared();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Limits for requests sent from now on. A total timeout of zero means none.
    void setConnectTimeout(std::chrono::milliseconds timeout) { _connectTimeout = timeout; }
    void setTotalTimeout(std::chrono::milliseconds timeout) { _totalTimeout = timeout; }
    // A body larger than this aborts the transfer, which then fails.
    void setMaxBodyBytes(std::size_t bytes) { _maxBodyBytes = bytes; }
    // A transfer that moves fewer than kStallBytesPerSecond for this long has stalled and fails,
    // whatever its total timeout (counted in whole seconds, rounded up). Zero means never.
    void setStallTimeout(std::chrono::milliseconds timeout) { _stallTimeout = timeout; }
    static constexpr long kStallBytesPerSecond = 512;

    // Never calls onDone before returning: even a refused address is answered on the next
    // dispatchFinished().
    void send(HttpRequest request);

    // Runs the callbacks of the requests finished so far, on the calling thread. Requests sent
    // from inside a callback are answered on a later call.
    void dispatchFinished();

    // Hands over the answers waiting now and each one that arrives until `until`, on the calling
    // thread, then returns at `until`. A request sent from one of these callbacks is answered
    // within the same wait, so a chain of requests moves at the network's pace, not a frame's.
    void dispatchUntil(std::chrono::steady_clock::time_point until);

    // Nothing in flight and nothing waiting to be delivered.
    bool idle() const;

    // Stops and joins the worker. Requests in flight and answers not yet delivered are dropped
    // without their callbacks. Safe to call more than once; a later send() starts a new worker.
    void shutdown();

  private:
    struct Transfer;
    struct Worker;

    void startWorkerLocked();
    void deliverLater(HttpResponse response, std::function<void(const HttpResponse&)> onDone);

    std::chrono::milliseconds _connectTimeout{10'000};
    std::chrono::milliseconds _totalTimeout{30'000};
    std::chrono::milliseconds _stallTimeout{10'000};
    std::size_t _maxBodyBytes = 64u << 20;

    mutable std::mutex _mutex;
    struct Finished {
        HttpResponse response;
        std::function<void(const HttpResponse&)> onDone;
    };
    std::deque<Finished> _finished;
    // Signalled whenever an answer joins _finished.
    std::condition_variable _answered;
    // Sent but not yet delivered.
    std::size_t _outstanding = 0;
    // Bumped by shutdown(), so a dispatch in progress knows its answers were dropped.
    std::size_t _generation = 0;
    std::unique_ptr<Worker> _worker;
    std::thread _thread;

    friend struct Worker;
};

} // namespace yume
