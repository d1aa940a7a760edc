/*
 * Drives HttpClient against local sockets only, so results do not depend on an outside network.
 * send queues a request and returns; the callback runs later, inside dispatchFinished,
 * dispatchUntil or the director's wait between frames, on the thread that calls them. Tests
 * therefore send, pump the client until an answer shows up, and then check it. A small HTTP server
 * gives well-formed answers, while a bare socket provides refused and silent connections.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/http_client.h"

namespace yume {
namespace {

using namespace std::chrono_literals;

// A real server on 127.0.0.1 at an ephemeral port.
class LoopbackServer {
  public:
    LoopbackServer() {
        _server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the text holds a zero byte, where a plain C string would
            // end: 6 bytes of UTF-8, the zero and 5 letters make 12.
            res.set_content(std::string("花札\0bytes", 12), "application/octet-stream");
        });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such file", "text/plain");
        });
        _server.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
        _server.Get("/moved",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        // A 3xx with nowhere to go: the last answer of the transfer.
        _server.Get("/choices", [](const httplib::Request&, httplib::Response& res) {
            res.status = 300;
            res.set_content("pick one", "text/plain");
        });
        _server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "text/plain");
        });
        // No Content-Length: the cap has to catch it while the bytes arrive.
        _server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // Runs repeatedly, with the bytes sent so far as offset: eight pieces of 512 make
            // 4096, then done() ends the body.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 4096) {
                    sink.done();
                    return true;
                }
                std::string piece(512, 'y');
                return sink.write(piece.data(), piece.size());
            });
        });
        // One request per connection, so stopping never waits for an idle keep-alive.
        _server.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so the port is known and url() is usable once
        // the constructor returns.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // Waits until the server loop runs, so neither a test's first request nor the destructor's
        // stop() can come before it.
        while (!_server.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        _server.stop();
        _thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

  private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

// A bound socket: with listen() the kernel accepts connections nobody ever answers; without it
// every connection is refused.
class RawSocket {
  public:
    explicit RawSocket(bool listening) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address has port 0, which asks the kernel for a free port; getsockname then
        // tells which one it chose.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        // Without listen the port still stays bound to this socket, so no other program can take
        // it and answer during the test.
        if (listening) ::listen(_fd, 8);
    }
    ~RawSocket() { ::close(_fd); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

  private:
    int _fd = -1;
    int _port = 0;
};

class HttpClientTest : public ::testing::Test {
  protected:
    // Keeps a request shorter than the pump's limit of about 10 seconds, so even one that hangs
    // delivers its failure in time.
    void SetUp() override { client.setTotalTimeout(5s); }

    // Sends one request and pumps the client until its answer arrives (bounded).
    std::optional<HttpResponse> fetch(const std::string& url, const std::string& tag = "t") {
        std::optional<HttpResponse> got;
        client.send({url, tag, [&](const HttpResponse& r) { got = r; }});
        pumpUntil([&] { return got.has_value(); });
        return got;
    }

    // Tries up to 2000 times with 5 ms between tries, so a missing answer fails the test after
    // some 10 seconds instead of hanging it. Testing done again after the dispatch saves the last
    // sleep.
    template <class Done> void pumpUntil(Done done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            client.dispatchFinished();
            if (!done()) std::this_thread::sleep_for(5ms);
        }
    }

    HttpClient client;
};

TEST_F(HttpClientTest, DeliversTheBodyOnTheCallingThreadInsideDispatch) {
    LoopbackServer server;
    std::optional<HttpResponse> got;
    std::thread::id callbackThread;
    client.send({server.url("/hello"), "version", [&](const HttpResponse& r) {
                     got = r;
                     callbackThread = std::this_thread::get_id();
                 }});
    // A request counts as pending from send until its answer is dispatched, even if the transfer
    // has already ended.
    EXPECT_FALSE(client.idle());
    pumpUntil([&] { return got.has_value(); });

    ASSERT_TRUE(got);
    EXPECT_TRUE(got->succeeded);
    EXPECT_EQ(got->statusCode, 200);
    EXPECT_EQ(got->tag, "version");
    EXPECT_EQ(got->body, std::string("花札\0bytes", 12));
    EXPECT_TRUE(got->error.empty());
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(client.idle());
}

TEST_F(HttpClientTest, OnlyAFinal2xxSucceedsAndRedirectsAreFollowed) {
    LoopbackServer server;
    struct Case {
        const char* path;
        bool succeeded;
        long status;
    };
    // /nowhere has no handler, so the server itself answers 404. /moved reports the 200 of /hello
    // instead of the redirect, while /choices keeps its 300 because it names no target.
    for (const Case& c : {Case{"/missing", false, 404}, Case{"/broken", false, 503},
                          Case{"/moved", true, 200}, Case{"/nowhere", false, 404}, Case{"/choices", false, 300}}) {
        SCOPED_TRACE(c.path);
        auto got = fetch(server.url(c.path));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->succeeded, c.succeeded);
        EXPECT_EQ(got->statusCode, c.status);
        EXPECT_EQ(got->error.empty(), c.succeeded);
    }
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithoutStatus) {
    RawSocket closedPort(false);
    LogCapture log;
    auto got = fetch(closedPort.url(), "check");
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->succeeded);
    // Status 0 means that no HTTP answer was received at all, which tells this failure apart from
    // a 404.
    EXPECT_EQ(got->statusCode, 0);
    EXPECT_FALSE(got->error.empty());
    auto failureLines = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
        return line.starts_with("#### HTTP request \"check\" failed: ");
    });
    EXPECT_EQ(failureLines, 1);
}

TEST_F(HttpClientTest, SilentServerEndsByTheTotalTimeout) {
    RawSocket silent(true);
    // Replaces the 5 seconds from SetUp. The kernel completes the connection, so connecting does
    // not fail, and the total limit is what ends the wait.
    client.setTotalTimeout(300ms);
    auto got = fetch(silent.url());
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->succeeded);
    EXPECT_EQ(got->statusCode, 0);
    EXPECT_NE(got->error.find("timed out"), std::string::npos) << got->error;
}

TEST_F(HttpClientTest, BodyOverTheCapFails) {
    LoopbackServer server;
    client.setMaxBodyBytes(1000);
    for (const char* path : {"/big", "/big-chunked"}) {
        SCOPED_TRACE(path);
        auto got = fetch(server.url(path));
        ASSERT_TRUE(got);
        EXPECT_FALSE(got->succeeded);
        // A body over the cap is dropped whole, not cut to 1000 bytes. /big-chunked passes the cap
        // with its second piece, at 1024 bytes.
        EXPECT_TRUE(got->body.empty());
        EXPECT_EQ(got->error, "body larger than 1000 bytes");
    }
    // The cap is inclusive: a body of exactly 4096 bytes passes.
    client.setMaxBodyBytes(4096);
    auto exact = fetch(server.url("/big"));
    ASSERT_TRUE(exact);
    EXPECT_TRUE(exact->succeeded);
    EXPECT_EQ(exact->body.size(), 4096u);

    // One request may ask for less than the client allows, never for more.
    for (std::size_t cap : {std::size_t{1000}, std::size_t{1} << 20}) {
        std::optional<HttpResponse> got;
        HttpRequest request{server.url("/big"), "t", [&](const HttpResponse& r) { got = r; }};
        request.maxBodyBytes = cap;
        // The smaller limit wins: a request cap of 1000 against 4096 for the client, then 1048576
        // against 1000. Both transfers must stop at 1000, so one error text fits both.
        client.setMaxBodyBytes(cap == 1000 ? 4096 : 1000);
        client.send(std::move(request));
        pumpUntil([&] { return got.has_value(); });
        ASSERT_TRUE(got);
        EXPECT_FALSE(got->succeeded) << cap;
        EXPECT_EQ(got->error, "body larger than 1000 bytes");
    }
}

TEST_F(HttpClientTest, NonWebAddressesFailOnTheNextDispatch) {
    for (const char* url :
         {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/x", "http://", "gopher://h/"}) {
        SCOPED_TRACE(url);
        int calls = 0;
        HttpResponse got;
        client.send({url, "bad", [&](const HttpResponse& r) {
                         ++calls;
                         got = r;
                     }});
        // Even an address that needs no network to reject is not reported from within send, so a
        // caller can finish its own setup before the callback runs.
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(client.idle());
        client.dispatchFinished();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(got.succeeded);
        EXPECT_EQ(got.tag, "bad");
        EXPECT_EQ(got.error, "not an http or https address");
        EXPECT_TRUE(client.idle());
    }
}

// Downloads chain their requests from inside the previous answer's callback.
TEST_F(HttpClientTest, CallbackMaySendTheNextRequest) {
    LoopbackServer server;
    std::vector<std::string> order;
    // The inner send happens while dispatchFinished is still running this callback, so the client
    // has to accept new requests at that point.
    client.send({server.url("/missing"), "first", [&](const HttpResponse& r) {
                     order.push_back(r.tag);
                     client.send({server.url("/hello"), "second",
                                  [&](const HttpResponse& next) { order.push_back(next.tag); }});
                 }});
    pumpUntil([&] { return order.size() == 2; });
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(client.idle());
}

// Between frames the window waits in dispatchUntil: a chain of requests, each sent from the
// previous answer, is answered in one wait instead of one answer a frame.
TEST_F(HttpClientTest, DispatchUntilAnswersAChainWithinOneWait) {
    LoopbackServer server;
    int answered = 0;
    // The lambda sends itself again, so it needs a named std::function captured by reference, and
    // that variable must outlive the whole chain.
    std::function<void(const HttpResponse&)> next = [&](const HttpResponse& r) {
        EXPECT_TRUE(r.succeeded);
        // The count is raised before it is compared, so this line sends four requests; with the
        // first one sent below, that makes 5 answers.
        if (++answered < 5) client.send({server.url("/hello"), "chain", next});
    };
    client.send({server.url("/hello"), "chain", next});
    client.dispatchUntil(std::chrono::steady_clock::now() + 1s);
    EXPECT_EQ(answered, 5);
    EXPECT_TRUE(client.idle());

    // A deadline already passed still hands over what is waiting, and returns at once.
    client.send({"bad", "late", [&](const HttpResponse&) { ++answered; }});
    // "bad" is not a web address and fails without the network, so its answer needs no waiting
    // time and one pass delivers it.
    client.dispatchUntil(std::chrono::steady_clock::now() - 1s);
    EXPECT_EQ(answered, 6);
}

// The frame loop's wait answers the shared client only while the game runs: in the background
// answers keep until the next frame, as they always have.
TEST(DirectorWaitTest, AnswersBetweenFramesOnlyWhileRunning) {
    // Director and client are shared by the whole process, so the test turns the animation back on
    // and shuts the client down before it ends.
    Director& director = Director::shared();
    HttpClient& shared = HttpClient::shared();
    int answered = 0;
    director.stopAnimation();
    shared.send({"bad", "paused", [&](const HttpResponse&) { ++answered; }});
    director.waitForNextFrame(std::chrono::steady_clock::now() + 10ms);
    EXPECT_EQ(answered, 0);
    director.startAnimation();
    director.waitForNextFrame(std::chrono::steady_clock::now() + 10ms);
    // The answer kept through the first wait arrives in the second, exactly once: it is neither
    // lost nor repeated.
    EXPECT_EQ(answered, 1);
    shared.shutdown();
}

TEST_F(HttpClientTest, ShutdownDropsPendingRequestsAndCanBeRepeated) {
    RawSocket silent(true);
    int calls = 0;
    client.send({silent.url(), "hang", [&](const HttpResponse&) { ++calls; }});
    // One request hangs on the network and the other is bound to fail without it; shutdown must
    // drop both kinds without calling back.
    client.send({"ftp://x/", "bad", [&](const HttpResponse&) { ++calls; }});
    client.shutdown();
    client.shutdown();
    EXPECT_TRUE(client.idle());
    client.dispatchFinished();
    EXPECT_EQ(calls, 0);

    // A later request starts a fresh worker.
    LoopbackServer server;
    auto got = fetch(server.url("/hello"));
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->succeeded);
}

TEST_F(HttpClientTest, ShutdownInsideACallbackDropsTheRestOfTheBatch) {
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        // All three failures are there for a single dispatch. The first callback shuts the client
        // down in the middle of that run, so the other two must be discarded, not delivered.
        client.send({"bad", "bad", [&](const HttpResponse&) {
                         ++calls;
                         client.shutdown();
                     }});
    }
    client.dispatchFinished();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(client.idle());
}

} // namespace
} // namespace yume
