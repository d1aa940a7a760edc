#pragma once
// The development content server with the generated seasons, served on an ephemeral loopback
// port for as long as the object lives.
#include <chrono>
#include <string>
#include <thread>

#include "tools/content_server/content_server.h"

namespace fixture {

struct RunningContentServer {
    content_server::ContentServer server;
    int port;
    std::thread thread;

    explicit RunningContentServer(const std::string& root, const std::string& appver = "1.0")
        : server({root, appver}), port(server.bind("127.0.0.1", 0)), thread([this] { server.listen(); }) {
        while (port > 0 && !server.isRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RunningContentServer() {
        server.stop();
        thread.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
};

} // namespace fixture
