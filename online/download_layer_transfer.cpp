// The download dialog's transfer: one season at a time, its file list and then its files, from
// the end of the list. A season shows only once all its files are in: they are staged as they
// arrive and put in place together at the season's end, then its own "season_%d.plist", held
// back until then, is written, and only then is its stamp stored.
#include "engine/actions/interval_actions.h"
#include "engine/assets/texture.h"
#include "engine/core/log.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/json.h"
#include "online/content_file_name.h"
#include "online/dl_object.h"
#include "online/download_layer.h"
#include "online/season_data.h"
#include "online/season_file_check.h"
#include "online/season_number.h"
#include "online/server_address.h"
#include "progress/keys.h"

using namespace yume;
namespace keys = progress::keys;

namespace {
constexpr float kBarStep = 0.1f, kBarFill = 0.5f;
constexpr int kBarActionTag = 77;
} // namespace

void DownloadLayer::checkDownload() {
    DLObject& list = DLObject::shared();
    std::optional<int> season;
    while (!list.getDownloadList().empty() && !(season = online::seasonNumberOf(list.getDownloadList().front()))) {
        log("#### DownloadLayer: \"%.40s\" is not a season from 1 to %d; skipped",
            list.getDownloadList().front().c_str(), online::kLastSeason);
        list.popFront();
    }
    if (!season) {
        finish();
        return;
    }
    _season = *season;
    startDownload();
}

void DownloadLayer::startDownload() {
    std::string url;
    if (_phase == 0) {
        url = online::serverAddress(fileListPath(_season));
    } else {
        // A name is one path step of the address, whatever it holds.
        url = _baseUrl + percentEncoded(_remaining.back());
    }
    log("#### DownloadLayer: GET %s", url.c_str());
    std::weak_ptr<int> alive = _alive;
    HttpClient::shared().send({url, "season_" + std::to_string(_season), [this, alive](const HttpResponse& response) {
                                   if (!alive.expired()) onHttpRequestCompleted(response);
                               }});
}

void DownloadLayer::onHttpRequestCompleted(const HttpResponse& response) {
    if (_state != State::Running) return;
    if (!response.succeeded) {
        fail(kMessageRequestFailed);
        return;
    }
    if (_phase == 0) {
        takeFileList(response.body);
        if (_state != State::Running) return;
        _phase = 1;
        if (_remaining.empty()) {
            // A season without files has nothing more to fetch.
            completeSeason();
            return;
        }
        advanceBar();
        startDownload();
        return;
    }
    std::string name = _remaining.back();
    _remaining.pop_back();
    switch (keepFile(name, response.body)) {
    case Kept::Yes:
        break;
    case Kept::Unusable:
        fail(kMessageRequestFailed);
        return;
    case Kept::WriteFailed:
        fail(kMessageWriteFailed);
        return;
    }
    advanceBar();
    if (_remaining.empty()) {
        completeSeason();
    } else {
        startDownload();
    }
}

void DownloadLayer::takeFileList(const std::string& body) {
    JsonDocument document = JsonDocument::parse(body);
    JsonValue root = document.root();
    if (!document.isValid() || !root.isObject()) {
        // Not a file list at all (an error page, a torn answer): the season is not complete.
        log("#### DownloadLayer: the file list of season %d is not a JSON object", _season);
        fail(kMessageRequestFailed);
        return;
    }
    JsonValue list = root.get("filelist");
    if (list.size() > kMaxSeasonFiles) {
        log("#### DownloadLayer: the file list of season %d names %zu files, more than %zu", _season, list.size(),
            kMaxSeasonFiles);
        fail(kMessageRequestFailed);
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        JsonValue entry = list.at(i);
        if (!entry.isString()) {
            log("#### DownloadLayer: entry %zu of the file list of season %d is not a name; skipped", i, _season);
            continue;
        }
        _remaining.push_back(entry.asString());
    }
    _fileCount = _remaining.size();
    _staged.emplace(FileUtils::shared().getWritablePath());
    std::string host = root.getString("host");
    if (host.empty()) {
        _baseUrl = online::serverBaseUrl();
    } else if (isWebAddress(host)) {
        _baseUrl = host;
    } else {
        log("#### DownloadLayer: season %d names the host \"%s\", which is not an http or https address", _season,
            host.c_str());
        fail(kMessageRequestFailed);
    }
}

DownloadLayer::Kept DownloadLayer::keepFile(const std::string& name, const std::string& bytes) {
    if (!online::isPlainFileName(name)) {
        log("#### DownloadLayer: \"%s\" is not a plain file name; not written", name.c_str());
        return Kept::Yes;
    }
    if (!online::isContentFileName(name)) {
        log("#### DownloadLayer: %s is not season content; not written", name.c_str());
        return Kept::Yes;
    }
    if (online::isApplicationFileName(name)) {
        log("#### DownloadLayer: %s is a file of the application's own; not written", name.c_str());
        return Kept::Yes;
    }
    if (!FileUtils::shared().shippedPathFor(name).empty()) {
        // The pack's files are the game's: a season adds files, it never replaces one.
        log("#### DownloadLayer: %s is a file the game ships; not written", name.c_str());
        return Kept::Yes;
    }
    if (std::optional<int> owner = online::seasonOfOwnFile(name); owner && *owner != _season) {
        log("#### DownloadLayer: %s belongs to season %d, not %d; not written", name.c_str(), *owner, _season);
        return Kept::Yes;
    }
    if (name == season_data::seasonFileName(_season)) {
        if (auto problem = online::seasonBytesProblem(_season, bytes)) {
            log("#### DownloadLayer: %s is not a season file: %s", name.c_str(), problem->c_str());
            return Kept::Unusable;
        }
        // Written last: the season must not show with its pictures half in.
        _seasonFile = bytes;
        return Kept::Yes;
    }
    if (name == season_data::seasonWordFileName(_season)) {
        if (auto problem = online::wordBytesProblem(bytes)) {
            log("#### DownloadLayer: %s is not a term file: %s", name.c_str(), problem->c_str());
            return Kept::Unusable;
        }
    }
    // Staged without a sync of its own: the season's files are made durable together at its end.
    return _staged->add(name, bytes) ? Kept::Yes : Kept::WriteFailed;
}

void DownloadLayer::showNewVersion(const std::string& path) { TextureCache::shared().replaceImage(path); }

bool DownloadLayer::writeFile(const std::string& name, const std::string& bytes) {
    auto& files = FileUtils::shared();
    const std::string path = files.getWritablePath() + name;
    if (!files.writeStringToFile(bytes, path)) {
        log("#### DownloadLayer: cannot write %s", name.c_str());
        return false;
    }
    showNewVersion(path);
    return true;
}

void DownloadLayer::completeSeason() {
    if (!_seasonFile && !online::seasonFileReady(_season)) {
        // Nothing the game could show: the season is not complete, and is offered again.
        log("#### DownloadLayer: season %d brought no usable %s", _season, season_data::seasonFileName(_season).c_str());
        fail(kMessageRequestFailed);
        return;
    }
    // Every other file is in place and on the disk before the season file shows the season, and
    // the season file before its stamp says it is complete.
    const bool placed = !_staged || _staged->commit(&DownloadLayer::showNewVersion);
    if (!placed || (_seasonFile && !writeFile(season_data::seasonFileName(_season), *_seasonFile))) {
        fail(kMessageWriteFailed);
        return;
    }
    _staged.reset();
    _seasonFile.reset();
    // An empty list moves the bar by the season's whole share.
    if (_fileCount == 0) {
        _total += _share;
        if (_bar) _bar->setScaleX(std::min(_total, 1.0f));
    }
    // The server's own stamp, which its next version file is compared with: the device's clock
    // may be anywhere.
    std::optional<int> stamp = DLObject::shared().frontStamp();
    if (!stamp) {
        log("#### DownloadLayer: no stamp from the server for season %d; storing the time", _season);
        stamp = static_cast<int>(Clock::shared().now());
    }
    progress::set(keys::kSeasonDownloaded, _season, *stamp);
    progress::flush();
    log("#### DownloadLayer: season %d complete", _season);
    DLObject::shared().popFront();
    _phase = 0;
    _remaining.clear();
    checkDownload();
}

void DownloadLayer::advanceBar() {
    _total += _share / static_cast<float>(_fileCount);
    if (!_bar) return;
    _bar->stopActionByTag(kBarActionTag);
    // The file-list answers also count, so the total runs a little past full; the bar stops there.
    auto grow = ScaleTo::create(kBarStep, std::min(_total, 1.0f), 1);
    grow->setTag(kBarActionTag);
    _bar->runAction(grow);
}

void DownloadLayer::finish() {
    if (_bar) {
        _bar->stopActionByTag(kBarActionTag);
        _bar->runAction(ScaleTo::create(kBarFill, 1, 1));
    }
    if (_message) _message->setString(kMessageFinished);
    _state = State::Finished;
    showButtons({kTagFinish});
}

void DownloadLayer::fail(const char* message) {
    // What was staged of the failed season goes; the season is offered again.
    _staged.reset();
    _seasonFile.reset();
    if (_message) _message->setString(message);
    if (_bar) {
        _bar->stopActionByTag(kBarActionTag);
        _bar->setScaleX(0);
    }
    _state = State::Failed;
    showButtons({kTagRetry, kTagSkip});
}
