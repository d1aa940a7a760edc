#pragma once
// The development stand-in for the maker's web server: the version file, the season file lists
// and the season files, all from one folder rendered by the content generator.
//   ROOT/yumegatari/dat/filelist_season_N.json   one per season offered
//   ROOT/<file>                                    the files those lists name
// The version file is made for each request: every season with a file list, stamped with the
// time its list was written, so a regenerated season is offered again.
#include <httplib.h>

#include <string>

namespace content_server {

struct Options {
    std::string root;
    std::string appver = "1.0"; // a higher value makes the game show its update prompt
};

// The version file for what lies under `root` now.
std::string versionFile(const Options& options);

class ContentServer {
public:
    explicit ContentServer(Options options);
    // Also serves the browser build's page from `dir` (build-web/page) at /, ahead of the seasons,
    // so the page's version check and downloads go to the server that gave it.
    void servePage(const std::string& dir);
    // 0 for any free port. The port bound, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop() (from another thread or a signal handler's thread).
    bool listen();
    void stop() { _server.stop(); }
    bool isRunning() const { return _server.is_running(); }

private:
    Options _options;
    httplib::Server _server;
};

} // namespace content_server
