/*
 * Asks the server for the version file and turns the answer into a started title, an update prompt
 * or a download dialog. While the request is pending, a node under the host's overlay parent
 * stands for it; the answer removes that node and goes to the static handler. Failures on the way
 * fall back to starting the title.
 */
#include "online/version_check.h"

#include "engine/core/log.h"
#include "online/dl_object.h"
#include "online/download_layer.h"
#include "online/server_address.h"
#include "online/update_layer.h"
#include "online/version_file.h"

using namespace yume;

bool VersionCheck::init(VersionCheckHost& host) {
    if (!Node::init()) return false;
    _host = &host;
    return true;
}

void VersionCheck::start(VersionCheckHost& host) {
    std::string url = online::serverAddress(online::kVersionFilePath);
    if (url.empty()) {
        log("#### version check: no server address; starting the title");
        host.startTitle();
        return;
    }
    Ptr<VersionCheck> check = makeInit<VersionCheck>(host);
    Node* parent = host.overlayParent();
    if (!check || !parent) {
        host.startTitle();
        return;
    }
    parent->addChild(check);
    log("#### version check: GET %s", url.c_str());
    // The callback holds only a weak token and a bare pointer. Capturing a Ptr instead would keep
    // the node alive after its title has gone, and the answer would then reach a dead host. The
    // pointer may be used only after the token has been found alive.
    std::weak_ptr<int> alive = check->_alive;
    VersionCheck* self = check.get();
    HttpRequest request{url, "update.json", [alive, self](const HttpResponse& response) {
                            if (alive.expired()) return;
                            // The parent may hold the last reference, so this one keeps the node
                            // alive through its own removal. The host is read out before that and
                            // passed on by itself.
                            Ptr<VersionCheck> keep(self);
                            VersionCheckHost& owner = *self->_host;
                            self->removeFromParent();
                            onHttpRequestCompleted(owner, response);
                        }};
    request.maxBodyBytes = online::kMaxVersionFileBytes;
    // The title waits for this answer: a server that does not give it soon is taken as absent.
    request.totalTimeout = kPatience;
    HttpClient::shared().send(std::move(request));
}

void VersionCheck::onHttpRequestCompleted(VersionCheckHost& host, const HttpResponse& response) {
    if (!response.succeeded) {
        host.startTitle();
        return;
    }
    online::VersionVerdict verdict = online::judgeVersionFile(response.body);
    Node* parent = host.overlayParent();
    switch (verdict.kind) {
    case online::VersionVerdict::Kind::StartTitle:
        host.startTitle();
        return;
    case online::VersionVerdict::Kind::UpdateApp:
        // The title's touches go off only once a dialog is really in place; if it cannot be shown,
        // the title starts with its touch handling unchanged.
        if (auto prompt = UpdateLayer::create(); prompt && parent) {
            parent->addChild(prompt, kOverlayZ);
            host.setTitleTouchEnabled(false);
        } else {
            host.startTitle();
        }
        return;
    case online::VersionVerdict::Kind::DownloadSeasons:
        // The two lists run in parallel: the stamp at index i belongs to the season at index i.
        // They are stored first because the dialog is given only the host.
        DLObject::shared().setDownloadList(verdict.seasons, verdict.stamps);
        if (auto dialog = DownloadLayer::create(host); dialog && parent) {
            parent->addChild(dialog, kOverlayZ);
            host.setTitleTouchEnabled(false);
        } else {
            host.startTitle();
        }
        return;
    }
}
