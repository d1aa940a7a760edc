// yumegatari-content-server [--root DIR] [--port N] [--appver X] [--page DIR]
// Serves the generated seasons on 127.0.0.1 for the desktop program and the tests.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tools/content_server/content_server.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: yumegatari-content-server [--root DIR] [--port N] [--appver X] [--page DIR]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    content_server::Options options;
    options.root = YUME_SERVER_CONTENT_DIR;
    int port = 8765;
    std::string page;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        std::string value = argv[++i];
        if (arg == "--root") {
            options.root = value;
        } else if (arg == "--page") {
            page = value;
        } else if (arg == "--appver") {
            options.appver = value;
        } else if (arg == "--port") {
            char* end = nullptr;
            long n = std::strtol(value.c_str(), &end, 10);
            if (*end || n < 0 || n > 65535) return usage();
            port = static_cast<int>(n);
        } else {
            return usage();
        }
    }
    content_server::ContentServer server(options);
    if (!page.empty()) server.servePage(page);
    int bound = server.bind("127.0.0.1", port);
    if (bound < 0) {
        std::fprintf(stderr, "content server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // Ctrl-C and kill stop the server from a thread of its own rather than inside a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::thread([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    }).detach();
    std::printf("content server: %s on http://127.0.0.1:%d/ (appver %s)\n", options.root.c_str(), bound,
                options.appver.c_str());
    // The page's address on a line of its own, for a person or a script to take.
    if (!page.empty()) std::printf("http://127.0.0.1:%d/\n", bound);
    std::fflush(stdout);
    return server.listen() ? 0 : 1;
}
