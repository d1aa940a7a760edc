#include "tools/content_server/content_server.h"

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>

namespace content_server {

namespace fs = std::filesystem;

namespace {

constexpr const char* kVersionPath = "/yumegatari/dat/dic/update.json";

// When the file was last written, in seconds since the epoch; 0 when unknown.
long long modifiedAt(const fs::path& path) {
    struct stat info {};
    // A list whose time cannot be read is still offered, with version "0".
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_mtime) : 0;
}

} // namespace

std::string versionFile(const Options& options) {
    static const std::regex kList(R"(filelist_season_([0-9]+)\.json)");
    // Keyed by number so that season 2 comes before season 10, which sorting by file name would
    // reverse.
    std::map<int, long long> seasons;
    std::error_code ec;
    // With the error code, a missing folder gives an empty range instead of an exception, and the
    // answer then carries two empty arrays.
    for (auto& entry : fs::directory_iterator(fs::path(options.root) / "yumegatari" / "dat", ec)) {
        std::smatch match;
        std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !std::regex_match(name, match, kList)) continue;
        seasons[std::stoi(match[1])] = modifiedAt(entry.path());
    }
    nlohmann::json names = nlohmann::json::array(), versions = nlohmann::json::array();
    for (auto& [season, stamp] : seasons) {
        // Both arrays are filled in the same pass, so a season and its version share an index.
        names.push_back(std::to_string(season));
        versions.push_back(std::to_string(stamp));
    }
    return nlohmann::json{{"appver", options.appver}, {"key_name", names}, {"version", versions}}.dump();
}

ContentServer::ContentServer(Options options) : _options(std::move(options)) {
    _server.Get(kVersionPath, [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(versionFile(_options), "application/json");
    });
    // Small answers one after another: do not hold them back waiting for acknowledgements.
    _server.set_tcp_nodelay(true);
    // Static files; the library refuses paths that climb out of the folder.
    _server.set_mount_point("/", _options.root);
    _server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::printf("%d %s %s\n", res.status, req.method.c_str(), req.path.c_str());
        std::fflush(stdout);
    });
}

void ContentServer::servePage(const std::string& dir) {
    _server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    // The page's files are found before the seasons' folder is looked in.
    _server.remove_mount_point("/");
    _server.set_mount_point("/", dir);
    _server.set_mount_point("/", _options.root);
    // The page must never be answered from a stale cache after a rebuild.
    _server.set_file_request_handler(
        [](const httplib::Request&, httplib::Response& res) { res.set_header("Cache-Control", "no-cache"); });
}

int ContentServer::bind(const std::string& host, int port) {
    // Port 0 needs the other call because it returns the port the system picked, while
    // bind_to_port only reports success.
    if (port == 0) return _server.bind_to_any_port(host);
    return _server.bind_to_port(host, port) ? port : -1;
}

bool ContentServer::listen() { return _server.listen_after_bind(); }

} // namespace content_server
