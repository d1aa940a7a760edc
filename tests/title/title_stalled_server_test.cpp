// The title's first launch against a server that takes the connection and never answers: a
// listening loopback socket nobody accepts from. The title is not held by it, and the back key
// answers while it waits.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/services/http_client.h"
#include "title_fixture.h"

namespace {

// The kernel completes each connection into the backlog; nothing ever reads from it or answers.
struct SilentServer {
    int fd = -1;
    int port = 0;
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
    }
    ~SilentServer() {
        if (fd >= 0) ::close(fd);
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
};

struct StalledServerTitleTest : TitleTest {
    SilentServer silent;
    void SetUp() override {
        TitleTest::SetUp();
        ASSERT_GT(silent.port, 0);
        online::setServerUrlOverride(silent.baseUrl());
    }
    void TearDown() override {
        yume::HttpClient::shared().shutdown();
        TitleTest::TearDown();
    }
};

} // namespace

TEST_F(StalledServerTitleTest, TheMenusComeWithinFiveSecondsWithTheClientsOwnLimits) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->isStarted()) << "the title waits for the version check";
    // Frames as the window makes them, in real time: the answer never comes.
    while (!t->isStarted() && steady_clock::now() - start < 10s) {
        std::this_thread::sleep_for(5ms);
        headless.frame(1.0 / 60);
    }
    const auto waited = steady_clock::now() - start;
    ASSERT_TRUE(t->isStarted());
    EXPECT_LT(waited, 5s) << duration_cast<milliseconds>(waited).count() << " ms";
    EXPECT_TRUE(t->getMainContents() && t->getMainContents()->isVisible());
}

TEST_F(StalledServerTitleTest, TheBackKeyEndsTheApplicationWhileTheTitleWaits) {
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    ASSERT_FALSE(t->isStarted());
    headless.pressBack();
    EXPECT_TRUE(yume::Director::shared().isEnded());
}
