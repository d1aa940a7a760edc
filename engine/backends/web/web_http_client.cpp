// The HTTP client in the browser: the same interface as on the desktop, over the browser's
// fetch. Limits as there: the connect timeout bounds the wait for the answer's head, the total
// timeout the whole transfer, and a body past its cap aborts the transfer; only a final 2xx
// succeeds. Answers are handed out inside the frame loop, as on the desktop.
#include <emscripten.h>

#include <cstdlib>
#include <map>

#include "engine/core/log.h"
#include "engine/services/http_client.h"

namespace {

EM_JS(void, web_http_get, (int id, const char* url, double connectMs, double totalMs, double stallMs, double stallRate, double maxBytes), {
    const address = UTF8ToString(url);
    const abort = new AbortController();
    let why = "";
    const stop = (reason) => { if (!why) { why = reason; abort.abort(); } };
    const connectTimer = connectMs > 0 ? setTimeout(() => stop("no answer within " + connectMs + " ms"), connectMs) : 0;
    const totalTimer = totalMs > 0 ? setTimeout(() => stop("not complete within " + totalMs + " ms"), totalMs) : 0;
    // Stalled: fewer than stallRate bytes a second over the last stallMs.
    let windowStart = performance.now(), windowBytes = 0;
    const stallTimer = stallMs > 0 ? setInterval(() => {
        const now = performance.now();
        if (now - windowStart < stallMs) return;
        if (windowBytes < stallRate * (now - windowStart) / 1000) stop("stalled for " + stallMs + " ms");
        windowStart = now; windowBytes = 0;
    }, Math.max(100, stallMs / 4)) : 0;
    const done = (status, body, error) => {
        clearTimeout(connectTimer); clearTimeout(totalTimer); clearInterval(stallTimer);
        const n = body ? body.length : 0;
        const ptr = n ? _malloc(n) : 0;
        if (n) HEAPU8.set(body, ptr);
        const err = allocateUTF8(error || "");
        _yume_http_done(id, status, ptr, n, err);
    };
    fetch(address, { signal: abort.signal, redirect: "follow", cache: "no-store" }).then(async (response) => {
        clearTimeout(connectTimer);
        const parts = []; let size = 0;
        const reader = response.body ? response.body.getReader() : null;
        while (reader) {
            const { done: end, value } = await reader.read();
            if (end) break;
            size += value.length; windowBytes += value.length;
            if (size > maxBytes) { stop("body larger than " + maxBytes + " bytes"); reader.cancel(); done(response.status, null, why); return; }
            parts.push(value);
        }
        const body = new Uint8Array(size); let at = 0;
        for (const p of parts) { body.set(p, at); at += p.length; }
        done(response.status, body, "");
    }).catch((e) => done(0, null, why || String(e && e.message || e)));
});

struct Pending {
    yume::HttpRequest request;
    std::size_t maxBodyBytes = 0;
};
std::map<int, Pending> pendingRequests;
int nextRequestId = 1;
// Set by the client: the way its answers reach it from the page.
void (*deliverAnswer)(yume::HttpResponse, std::function<void(const yume::HttpResponse&)>) = nullptr;

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void yume_http_done(int id, int status, char* body, int length, char* error) {
    auto it = pendingRequests.find(id);
    if (it != pendingRequests.end()) {
        yume::HttpResponse response;
        response.tag = it->second.request.tag;
        response.statusCode = status;
        if (*error) {
            response.error = error;
        } else {
            response.succeeded = status >= 200 && status < 300;
            if (response.succeeded) response.body.assign(body ? body : "", static_cast<size_t>(length));
            else response.error = "HTTP status " + std::to_string(status);
        }
        auto onDone = std::move(it->second.request.onDone);
        pendingRequests.erase(it);
        if (deliverAnswer) deliverAnswer(std::move(response), std::move(onDone));
    }
    std::free(body);
    std::free(error);
}

namespace yume {

// No worker in the browser: the name only lets the page's answers reach the client.
struct HttpClient::Worker {
    static void deliver(HttpResponse response, std::function<void(const HttpResponse&)> onDone) {
        HttpClient::shared().deliverLater(std::move(response), std::move(onDone));
    }
};

HttpClient::HttpClient() { deliverAnswer = &Worker::deliver; }

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::send(HttpRequest request) {
    std::lock_guard lock(_mutex);
    ++_outstanding;
    if (!isWebAddress(request.url)) {
        HttpResponse response;
        response.tag = request.tag;
        response.error = "not an http or https address";
        _finished.push_back({std::move(response), std::move(request.onDone)});
        return;
    }
    const std::size_t cap = request.maxBodyBytes ? std::min(request.maxBodyBytes, _maxBodyBytes) : _maxBodyBytes;
    const int id = nextRequestId++;
    const std::string url = request.url;
    pendingRequests[id] = {std::move(request), cap};
    auto total = _totalTimeout;
    const auto tighter = pendingRequests[id].request.totalTimeout;
    if (tighter.count() > 0 && (total.count() == 0 || tighter < total)) total = tighter;
    web_http_get(id, url.c_str(), static_cast<double>(_connectTimeout.count()), static_cast<double>(total.count()),
                 static_cast<double>(_stallTimeout.count()), static_cast<double>(kStallBytesPerSecond),
                 static_cast<double>(cap));
}

void HttpClient::startWorkerLocked() {}

void HttpClient::shutdown() {
    std::lock_guard lock(_mutex);
    // Transfers still under way answer into nothing.
    pendingRequests.clear();
    ++_generation;
    _finished.clear();
    _outstanding = 0;
}

} // namespace yume
