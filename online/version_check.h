#pragma once
// The once-per-launch check against the maker's web server. The title calls
// VersionCheck::start(host) from its checkVersion(); the check ends in exactly one of
// host.startTitle(), the update prompt, or the download dialog, each added to the host.
#include <chrono>
#include <memory>

#include "engine/nodes/node.h"
#include "engine/services/http_client.h"
#include "online/version_check_host.h"

class VersionCheck : public yume::Node {
public:
    // Where the check's dialogs sit among the title's children.
    static constexpr int kOverlayZ = 200001;
    // How long the title waits for the version file, connection included, before it starts
    // with the seasons present.
    static constexpr std::chrono::milliseconds kPatience{3000};

    // Sends the request for the version file. Without a server address the title starts at once.
    // The pending check lives under the host's overlay parent, so a title that goes away takes
    // its answer with it.
    static void start(VersionCheckHost& host);

    // What the answer leads to; public so the retry path and tests reach the same code.
    static void onHttpRequestCompleted(VersionCheckHost& host, const yume::HttpResponse& response);

    bool init(VersionCheckHost& host);

private:
    VersionCheckHost* _host = nullptr;
    // Expires with this node, so an answer arriving later finds nobody to call.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
