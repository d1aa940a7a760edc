/*
 * Drives the game's online code headless against a local HTTP server that runs on its own threads.
 * A test puts bodies or failures under paths, lets the title start the check, then pumps frames by
 * hand until the HTTP client is idle, because answers reach the nodes through the frame loop. The
 * singletons in use (settings, clock, HTTP client, download list, address override) outlive a
 * test, so SetUp brings them to a known state and TearDown puts them back. Server threads and the
 * test thread share the server's tables under one mutex.
 */
#pragma once
// The version check and the download dialog against a real server on 127.0.0.1 (cpp-httplib),
// reached through the game's own HTTP client (libcurl), with a small title standing in for the
// real one.
#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/sprite_frame.h"
#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/scene.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/http_client.h"
#include "engine/services/random.h"
#include "engine/services/recording_audio.h"
#include "engine/services/settings_store.h"
#include "engine/services/plist.h"
#include "online/content_file_name.h"
#include "online/dl_object.h"
#include "online/download_layer.h"
#include "online/server_address.h"
#include "online/update_layer.h"
#include "online/version_check.h"
#include "online/version_file.h"
#include "progress/shared_object.h"
#include "tests/support/test_resources.h"

namespace online_test {

using namespace std::chrono_literals;

// Serves whatever the test put under a path and records every path asked for, in order.
// Paths marked as stalling answer nothing until the server stops.
class FakeContentServer {
public:
    // The port is bound before the thread starts, so baseUrl() is right as soon as the constructor
    // returns. Waiting for is_running() keeps the destructor's stop() from coming before the
    // listening loop has begun.
    FakeContentServer() {
        // Any path, a newline in it too.
        _server.Get("[\\s\\S]*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        // One request per connection, so no server thread stays tied to an idle connection.
        _server.set_keep_alive_max_count(1);
        // The system picks a free port, so test programs running side by side don't collide.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~FakeContentServer() {
        {
            // Set under the lock, so a stalled handler either sees the flag or is already waiting
            // when the notify comes. The lock is let go before join(), since handlers need it to
            // finish.
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        _server.stop();
        _thread.join();
    }

    // Ends in a slash because paths are written without a leading one: "season_2.plist" follows
    // directly.
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

    void put(const std::string& path, std::string body) {
        std::lock_guard lock(_mutex);
        _bodies[path] = std::move(body);
        // answer() looks at statuses before bodies, so an old failure would hide the new body. A
        // stall or endless mark is not lifted here and still wins.
        _statuses.erase(path);
    }
    // The answer to every path nothing else was put under; 404 until set.
    void answerEverythingWith(std::string body) {
        std::lock_guard lock(_mutex);
        _fallback = std::move(body);
    }
    // That status with the body, and no Location even for a 3xx.
    void answerWithStatus(const std::string& path, int status, std::string body = "") {
        std::lock_guard lock(_mutex);
        _statuses[path] = {status, std::move(body)};
    }
    void failWith500(const std::string& path) { answerWithStatus(path, 500); }
    void stall(const std::string& path) {
        std::lock_guard lock(_mutex);
        _stalling.insert(path);
    }
    // Bytes without end, in chunks, for as long as the client reads them.
    void endless(const std::string& path) {
        std::lock_guard lock(_mutex);
        _endless.insert(path);
    }
    std::vector<std::string> requests() const {
        // Returns a copy made under the lock, as server threads may be appending meanwhile.
        std::lock_guard lock(_mutex);
        return _requests;
    }
    void forgetRequests() {
        std::lock_guard lock(_mutex);
        _requests.clear();
    }

private:
    // Runs on the server's threads. The first match decides: stalling, endless, status, body,
    // fallback, then 404. The request is recorded before that, so stalled and failed paths show up
    // in requests() too.
    void answer(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(_mutex);
        // Drops the leading slash, so "/season_2.plist" is looked up under the key the test used,
        // "season_2.plist".
        std::string path = req.path.substr(1);
        _requests.push_back(path);
        if (_stalling.count(path)) {
            // The wait releases the mutex, so other paths are still answered while this one hangs.
            _wake.wait(lock, [this] { return _stopping; });
            res.status = 503;
            return;
        }
        if (_endless.count(path)) {
            // The provider is called after answer() has returned and given up its lock, so it
            // takes the mutex itself. Returning false, on shutdown or a failed write, ends the
            // transfer.
            res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 << 10, 'z');
                std::lock_guard guard(_mutex);
                return !_stopping && sink.write(chunk.data(), chunk.size());
            });
            return;
        }
        if (auto status = _statuses.find(path); status != _statuses.end()) {
            res.status = status->second.first;
            if (!status->second.second.empty()) res.set_content(status->second.second, "application/octet-stream");
            return;
        }
        auto found = _bodies.find(path);
        if (found != _bodies.end()) {
            res.set_content(found->second, "application/octet-stream");
        } else if (_fallback) {
            res.set_content(*_fallback, "application/octet-stream");
        } else {
            res.status = 404;
        }
    }

    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    // Guards the fields below it; mutable so that requests() can lock in a const method.
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::map<std::string, std::string> _bodies;
    std::map<std::string, std::pair<int, std::string>> _statuses;
    std::set<std::string> _stalling, _endless;
    std::vector<std::string> _requests;
    std::optional<std::string> _fallback;
};

// The title as the version check sees it.
class FakeTitle : public yume::Layer, public VersionCheckHost {
public:
    // Counters and not flags, so a title started twice by one answer fails a test that expects 1.
    int titleStarts = 0, checks = 0;
    bool touchEnabled = true;

    void startTitle() override { ++titleStarts; }
    void setTitleTouchEnabled(bool enabled) override { touchEnabled = enabled; }
    void checkVersion() override {
        ++checks;
        VersionCheck::start(*this);
    }
    // Prompt and dialog become direct children of the title: that is where find() looks, and why
    // removeAllChildren() clears them between cases.
    yume::Node* overlayParent() override { return this; }

    template <class T> T* find() const {
        for (auto& child : getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }
};

// Nothing is escaped, so items must hold no quotes or backslashes. {"2","3"} gives ["2","3"], an
// empty vector gives [].
inline std::string jsonStrings(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? ",\"" : "\"") + items[i] + "\"";
    return out + "]";
}

// The device's clock, and the stamp the test servers give their seasons: apart, as a device's
// clock and a server's are.
inline constexpr int64_t kNow = 1'766'000'000;
// kNow is 66,000,000 seconds later, so a stored stamp shows which of the two clocks it came from.
inline constexpr int kServerStamp = 1'700'000'000;
inline constexpr int kFirstRelease = 1440913315;

// What the test servers serve for a file: a season's own file and its terms in the shape the game
// reads, anything else its own name, so a test can tell them apart.
inline std::string contentFor(const std::string& name) {
    if (std::optional<int> season = online::seasonOfOwnFile(name)) {
        // Season 2 has base 200, hence char_no 201 and item_no 211: records of different seasons
        // get different numbers.
        const int base = 100 * *season;
        if (name.find("_word") != std::string::npos)
            return yume::plist::serialize(yume::ValueMap{
                {"word", yume::ValueVector{yume::Value("季" + std::to_string(*season))}},
                {"word_desc", yume::ValueVector{yume::Value("季" + std::to_string(*season) + "の説明")}}});
        return yume::plist::serialize(yume::ValueMap{
            {"char_list", yume::ValueVector{yume::Value(yume::ValueMap{{"char_no", base + 1}, {"char_name", "一"}})}},
            {"item_list", yume::ValueVector{yume::Value(yume::ValueMap{{"item_no", base + 11}, {"item_name", "品"}})}}});
    }
    return "bytes of " + name;
}

// Members are destroyed in reverse order, after TearDown has shut the HTTP client down, so the
// server goes away with no client request still open and the headless backend goes last.
struct OnlineTest : ::testing::Test {
    yume::Headless headless;
    fixture::Resources res{"online"};
    FakeContentServer server;
    yume::Ptr<FakeTitle> title;
    yume::FileUtils& files = yume::FileUtils::shared();

    void SetUp() override {
        res.addAtlas("online.plist", {{"processbar.png", 250, 12},
                                      {"btn_full_update.png", 200, 48},
                                      {"btn_full_update_on.png", 200, 48},
                                      {"btn_half_dl_start.png", 140, 48},
                                      {"btn_half_dl_start_on.png", 140, 48},
                                      {"btn_half_dl_restart.png", 140, 48},
                                      {"btn_half_dl_restart_on.png", 140, 48},
                                      {"btn_half_dl_koushinshinai.png", 140, 48},
                                      {"btn_half_dl_koushinshinai_on.png", 140, 48}});
        // A failure here ends SetUp and skips the test body, but TearDown still runs, with title
        // null.
        ASSERT_TRUE(yume::SpriteFrameCache::shared().addSpriteFramesWithFile("online.plist"));
        // Downloaded files are found after the pack's, as at start-up.
        files.setSearchPaths({res.dir.string(), files.getWritablePath()});
        // Makes season 1 part of the pack, so a check finds its file present without a download.
        files.writeValueMapToFile(
            {{"char_list", yume::ValueVector{yume::Value(yume::ValueMap{{"char_no", 101}})}}, {"item_list", yume::ValueVector{}}},
            (res.dir / "season_1.plist").string());
        files.writeValueMapToFile(
            {{"word", yume::ValueVector{yume::Value("五光"), yume::Value("四光"), yume::Value("月見酒")}},
             {"word_desc", yume::ValueVector{yume::Value("光札五枚"), yume::Value("雨を除く光札四枚"),
                                             yume::Value("芒に月と菊に盃")}}},
            (res.dir / "config.plist").string());
        // A season stamp left by an earlier test would make that season look downloaded already.
        yume::UserDefault::reset();
        yume::RecordingAudio::installNew();
        yume::Clock::shared().setFixed(kNow);
        yume::Log::shared().setEcho(false);
        yume::Random::shared().script({0, 1, 2, 0, 1, 2});
        online::setServerUrlOverride(server.baseUrl());
        auto& http = yume::HttpClient::shared();
        // Short limits keep failure tests quick: a stalled path gives up after 1.5 s, far inside
        // answerAll's 20 s, and an endless one at that time or at 1,048,576 bytes, whichever comes
        // first.
        http.setConnectTimeout(2000ms);
        http.setTotalTimeout(1500ms);
        http.setMaxBodyBytes(1u << 20);
        DLObject::shared().clear();
        title = yume::makeInit<FakeTitle>();
        auto scene = yume::Scene::create();
        scene->addChild(title);
        yume::Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        // The nodes go first, while the services they use still stand; the client is shut down
        // next, before its limits are changed for the next test.
        yume::Director::shared().reset();
        title = nullptr;
        auto& http = yume::HttpClient::shared();
        http.shutdown();
        http.setConnectTimeout(10'000ms);
        http.setTotalTimeout(30'000ms);
        http.setMaxBodyBytes(64u << 20);
        online::setServerUrlOverride(std::nullopt);
        DLObject::shared().clear();
        yume::AudioEngine::install(nullptr);
        yume::UserDefault::reset();
        yume::Clock::shared().useSystem();
    }

    // Names and stamps pair up by index, and the stamps are JSON strings. Vectors of unequal
    // length are written as they are, which makes an unusable file.
    static std::string versionFile(const std::string& appver, const std::vector<std::string>& seasons,
                                   const std::vector<std::string>& stamps) {
        return "{\"appver\":\"" + appver + "\",\"key_name\":" + jsonStrings(seasons) +
               ",\"version\":" + jsonStrings(stamps) + "}";
    }
    void putVersionFile(const std::string& appver, const std::vector<std::string>& seasons,
                        const std::vector<std::string>& stamps) {
        server.put(online::kVersionFilePath, versionFile(appver, seasons, stamps));
    }
    // A season's file list and each file's body (contentFor).
    void putSeason(int season, const std::vector<std::string>& names, const std::string& host = "") {
        std::string list = "{\"filelist\":" + jsonStrings(names);
        if (!host.empty()) list += ",\"host\":\"" + host + "\"";
        server.put(DownloadLayer::fileListPath(season), list + "}");
        // The bodies go on this server whatever host says.
        for (auto& name : names)
            server.put(name, contentFor(name));
    }

    // Frames until every request sent so far, and every one its answers sent, is answered.
    void answerAll() {
        // Frames of zero length deliver answers without running down the dialog's delays, so a
        // test can look at the state in between. The deadline uses the steady clock, as the game's
        // clock is fixed, and turns a hang into a failure. That ASSERT leaves only this helper;
        // the calling test goes on.
        auto& http = yume::HttpClient::shared();
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!http.idle() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
            headless.frame(0);
        }
        ASSERT_TRUE(http.idle()) << "answers never came";
    }
    // The check, its answer, the dialog's first delay and the whole transfer.
    void runCheck() {
        title->checkVersion();
        answerAll();
        // The extra 0.1 s carries the dialog past its delay; until then no file list has been
        // requested, and the second answerAll() would return at once.
        headless.advance(DownloadLayer::kFirstSeasonDelay + 0.1);
        answerAll();
        headless.advance(1);
    }
    DownloadLayer* dialog() const { return title->find<DownloadLayer>(); }
    std::string messageShown() const {
        // Needs an open dialog, as does buttonShown(): dialog() is null when there is none.
        auto* label = dynamic_cast<yume::Label*>(dialog()->getChildByTag(DownloadLayer::kTagMessage));
        return label ? label->getString() : "";
    }
    bool buttonShown(int tag) const {
        yume::Node* item = dialog()->getChildByTag(DownloadLayer::kTagButtons)->getChildByTag(tag);
        return item && item->isVisible();
    }
    // What a fresh store reads back from the file on disk.
    int stampOnDisk(int season) const {
        // A second store on the same path sees only what was saved, not values still in memory. An
        // absent key reads as kFirstRelease, so the two can't be told apart here.
        yume::UserDefault fresh(yume::UserDefault::shared().path());
        return fresh.getIntegerForKey("season_" + std::to_string(season), kFirstRelease);
    }
    bool downloaded(const std::string& name) const {
        // Looks in the writable directory alone, so a file that came with the pack doesn't count.
        return std::filesystem::exists(std::filesystem::path(files.getWritablePath()) / name);
    }
};

} // namespace online_test
