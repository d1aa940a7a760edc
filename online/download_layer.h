#pragma once
// The download dialog: fetches each season of the download list (its file list, then its files
// one at a time from the end of the list), with a progress bar, a warning not to quit and a
// rotating term; at the end it offers to start the title, after a failure to retry or skip, and
// while it runs to cancel.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialog_layer.h"
#include "engine/core/value.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/services/file_batch.h"
#include "engine/services/http_client.h"
#include "online/version_check_host.h"

class DownloadLayer : public DialogLayer {
public:
    static constexpr int kTouchPriority = -129;
    static constexpr int kMenuPriority = -130;
    static constexpr float kFirstSeasonDelay = 3;
    static constexpr float kTermInterval = 7;

    static constexpr const char* kMessageRunning =
        "コンテンツをダウンロードしています。\nダウンロードが完了するまで\nアプリを終了させないでください。";
    static constexpr const char* kMessageFinished = "ダウンロードが完了しました。";
    static constexpr const char* kMessageRequestFailed = "ダウンロードに失敗しました。";
    static constexpr const char* kMessageWriteFailed = "ファイルの保存に失敗しました。";

    // "yumegatari/dat/filelist_season_%d.json" under the server's base address.
    static std::string fileListPath(int season);
    // A season of the game has about 135 files; a list far longer is not one, and would cost a
    // request and a name in memory for each entry.
    static constexpr size_t kMaxSeasonFiles = 4096;

    enum class State { Running = 0, Finished = 1, Failed = 2 };
    enum Tag { kTagTerm = 1, kTagTermDesc, kTagMessage, kTagBar, kTagButtons, kTagFinish, kTagRetry, kTagSkip, kTagCancel };
    // The cancel button, shown while the download runs, sits below the bar.
    static constexpr float kCancelY = 0.15f;

    static yume::Ptr<DownloadLayer> create(VersionCheckHost& host);
    bool init(VersionCheckHost& host);

    State state() const { return _state; }
    float barTotal() const { return _total; }
    int shownTerm() const { return _termIndex; }

    // Buttons.
    void buttonFinish(yume::Ref* sender);
    void buttonRetry(yume::Ref* sender);
    void buttonSkip(yume::Ref* sender);
    // While the download runs: stop it and start the title. The season being fetched stays as
    // it was (nothing of it is kept, its stamp unchanged) and is offered again at the next launch.
    void buttonCancel(yume::Ref* sender);
    // The back key, which the title hands over while the dialog is up: what the dialog's way out
    // does in its state (cancel, skip, or start the title).
    void keyBack();

private:
    // Set-up pieces (download_layer.cpp).
    void buildTerms();
    void showTerm(int index);
    void rotateTerm();
    void buildButtons();
    void showButtons(std::initializer_list<int> tags);
    void close();

    // The transfer (download_layer_transfer.cpp).
    void checkDownload();
    void startDownload();
    void onHttpRequestCompleted(const yume::HttpResponse& response);
    void takeFileList(const std::string& body);
    // Yes also for a name that is fetched but not kept; Unusable for a season or term file the
    // game could not read.
    enum class Kept { Yes, Unusable, WriteFailed };
    Kept keepFile(const std::string& name, const std::string& bytes);
    // Into the writable directory, in place of any file of that name, durable at once.
    bool writeFile(const std::string& name, const std::string& bytes);
    // A picture drawn before shows its new version from now on.
    static void showNewVersion(const std::string& path);
    void completeSeason();
    void advanceBar();
    void finish();
    void fail(const char* message);

    VersionCheckHost* _host = nullptr;
    yume::Ptr<yume::Label> _term, _termDesc, _message;
    yume::Ptr<yume::Sprite> _bar;
    yume::Ptr<yume::Menu> _buttons;

    int _season = 0;
    int _phase = 0; // 0 the file list, 1 the files
    State _state = State::Running;
    std::vector<std::string> _remaining;
    size_t _fileCount = 0;
    std::string _baseUrl;
    // The season's files as they arrive, made durable and put in place together once all are in.
    std::optional<yume::FileBatch> _staged;
    // The season's own "season_%d.plist", once it has arrived: written when the rest is in place.
    std::optional<std::string> _seasonFile;
    float _share = 0, _total = 0;
    yume::ValueVector _words, _wordDescs;
    int _termIndex = -1;
    // Expires with the dialog, so an answer arriving after it has gone is dropped.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
