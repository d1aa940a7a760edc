/*
 * Fetches web addresses in the background with libcurl's multi interface. send() checks the
 * address, starts the worker if there is none and queues a Transfer under _mutex. The worker
 * thread moves queued transfers into its active map, drives them from one loop and passes finished
 * ones to deliverLater(), while requests refused by send() go straight into _finished. shutdown()
 * has to join the worker before it frees the curl state, and a later send() can start again.
 */
#include "engine/services/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string_view>

#include "engine/core/log.h"

namespace yume {

namespace {

// Clients on different threads may start their workers at the same time; call_once lets one run
// the global init while the others wait for it.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// One request with the limits that held when it was sent, so later setter calls do not touch it.
// curl keeps raw pointers to this object and to errorText, so it must stay at one address: the
// deleted copies also rule out moves.
struct HttpClient::Transfer {
    HttpRequest request;
    std::chrono::milliseconds connectTimeout{};
    std::chrono::milliseconds totalTimeout{};
    std::chrono::milliseconds stallTimeout{};
    std::size_t maxBodyBytes = 0;

    CURL* easy = nullptr;
    std::string body;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        // body never grows past maxBodyBytes, so the subtraction cannot wrap. With a cap of 100
        // and 90 bytes held, a piece of 10 is kept and a piece of 11 sets overCap, which tells
        // finish() where the write error came from.
        if (bytes > self->maxBodyBytes - self->body.size()) {
            self->overCap = true;
            return 0; // aborts the transfer with a write error
        }
        self->body.append(data, bytes);
        return bytes;
    }

    bool prepare() {
        easy = curl_easy_init();
        if (!easy) return false;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are held to the same two schemes, since send() checks just the first address.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout.count()));
        // Rounding up keeps a short limit from becoming zero, which would turn the check off: 1500
        // ms gives 2499 / 1000 = 2 seconds.
        if (stallTimeout.count() > 0) {
            // libcurl counts the low speed in whole seconds.
            const long seconds = std::max<long>(1, static_cast<long>((stallTimeout.count() + 999) / 1000));
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
        }
        // Lets curl refuse a body whose announced length is over the cap; onBody() catches one
        // that announces no length.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Yumegatari/1.0");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        return true;
    }

    HttpResponse finish(CURLcode result) {
        HttpResponse response;
        response.tag = request.tag;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
        // curl reports CURLE_OK for a complete HTTP answer whatever its status, so a 404 keeps its
        // body but counts as failed, with "HTTP status 404" as the error.
        if (result == CURLE_OK) {
            response.body = std::move(body);
            response.succeeded = response.statusCode >= 200 && response.statusCode < 300;
            if (!response.succeeded) response.error = "HTTP status " + std::to_string(response.statusCode);
        } else if (overCap || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = "body larger than " + std::to_string(maxBodyBytes) + " bytes";
        } else {
            response.error = errorText[0] ? errorText : curl_easy_strerror(result);
        }
        return response;
    }
};

struct HttpClient::Worker {
    HttpClient& client;
    CURLM* multi;
    // Guarded by client._mutex.
    std::deque<std::unique_ptr<Transfer>> incoming;
    bool stopping = false;
    // Worker thread only.
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    Worker(HttpClient& owner, CURLM* m) : client(owner), multi(m) {}

    // Each pass takes in new transfers, lets curl move data, collects what finished, then sleeps
    // for up to 1000 ms. The mutex is held just for the swap, so send() does not wait for network
    // work. A wakeup that comes before the poll makes it return at once, so a request queued in
    // between is not delayed.
    void run() {
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(client._mutex);
                if (stopping) break;
                fresh.swap(incoming);
            }
            for (auto& transfer : fresh)
                begin(std::move(transfer));

            int running = 0;
            curl_multi_perform(multi, &running);
            collectDone();
            // Wakes early for curl's own timers and for curl_multi_wakeup from send/shutdown.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Handles must leave the multi before clear() destroys the transfers and cleans them up.
        for (auto& entry : active)
            curl_multi_remove_handle(multi, entry.first);
        active.clear();
    }

    void begin(std::unique_ptr<Transfer> transfer) {
        if (!transfer->prepare() || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
            HttpResponse response;
            response.tag = transfer->request.tag;
            response.error = "could not start the transfer";
            client.deliverLater(std::move(response), std::move(transfer->request.onDone));
            return;
        }
        // Read now, because the move below empties transfer.
        CURL* easy = transfer->easy;
        active.emplace(easy, std::move(transfer));
    }

    void collectDone() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The message is freed by remove_handle, so read it first.
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            auto found = active.find(easy);
            if (found == active.end()) continue;
            // Owned here until the end of the pass, because finish() still queries the handle
            // after it has left the multi.
            std::unique_ptr<Transfer> transfer = std::move(found->second);
            active.erase(found);
            curl_multi_remove_handle(multi, easy);
            client.deliverLater(transfer->finish(result), std::move(transfer->request.onDone));
        }
    }
};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::send(HttpRequest request) {
    std::lock_guard lock(_mutex);
    // Refused requests count too, since their answers also wait in _finished.
    ++_outstanding;
    if (!isWebAddress(request.url)) {
        HttpResponse response;
        response.tag = request.tag;
        response.error = "not an http or https address";
        _finished.push_back({std::move(response), std::move(request.onDone)});
        _answered.notify_all();
        return;
    }
    if (!_worker) startWorkerLocked();
    if (!_worker) {
        HttpResponse response;
        response.tag = request.tag;
        response.error = "the HTTP client could not start";
        _finished.push_back({std::move(response), std::move(request.onDone)});
        _answered.notify_all();
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->connectTimeout = _connectTimeout;
    transfer->totalTimeout = _totalTimeout;
    // The smaller limit wins, and zero means none: 5000 against the client's 30000 gives 5000,
    // 60000 leaves 30000, and a client limit of 0 gives way to any positive value.
    const auto tighter = transfer->request.totalTimeout;
    if (tighter.count() > 0 && (_totalTimeout.count() == 0 || tighter < _totalTimeout))
        transfer->totalTimeout = tighter;
    transfer->stallTimeout = _stallTimeout;
    transfer->maxBodyBytes = transfer->request.maxBodyBytes ? std::min(transfer->request.maxBodyBytes, _maxBodyBytes)
                                                            : _maxBodyBytes;
    _worker->incoming.push_back(std::move(transfer));
    curl_multi_wakeup(_worker->multi);
}

void HttpClient::startWorkerLocked() {
    initCurlOnce();
    CURLM* multi = curl_multi_init();
    if (!multi) return;
    _worker = std::make_unique<Worker>(*this, multi);
    // The raw pointer stays valid because shutdown() joins the thread before it resets _worker.
    Worker* worker = _worker.get();
    _thread = std::thread([worker] { worker->run(); });
}

void HttpClient::shutdown() {
    {
        std::lock_guard lock(_mutex);
        if (_worker) {
            _worker->stopping = true;
            curl_multi_wakeup(_worker->multi);
        }
    }
    // Joined without the lock: the worker needs _mutex to see stopping, so holding it here would
    // block both threads for good.
    if (_thread.joinable()) _thread.join();
    std::lock_guard lock(_mutex);
    if (_worker) {
        _worker->incoming.clear();
        CURLM* multi = _worker->multi;
        _worker.reset();
        curl_multi_cleanup(multi);
    }
    ++_generation;
    _thread = std::thread();
    _finished.clear();
    _outstanding = 0;
}

} // namespace yume
