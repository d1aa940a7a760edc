// The download dialog's set-up: the dim background, the rotating term, the warning, the bar and
// the buttons of the end and of a failure.
#include "online/download_layer.h"

#include "app/dialog_keys.h"
#include "app/dimension_utils.h"
#include "app/load_data.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "engine/services/random.h"
#include "online/dl_object.h"
#include "online/season_data.h"
#include "progress/keys.h"

using namespace yume;
namespace keys = progress::keys;

namespace {

constexpr int kTextZ = 200, kTermZ = 201, kButtonsZ = 10;
constexpr float kTermFontSize = 18, kTermDescFontSize = 15, kMessageFontSize = 12;
constexpr float kBarHalfWidth = 125;
const Size kTermDescBox{300, 200};

// Anchored at its top centre, so longer text extends downwards from `at`. The result may be null,
// which buildTerms() tests before adding it.
Ptr<Label> whiteLabel(float fontSize, Size box, TextHAlignment align, Vec2 at) {
    auto label = Label::createWithTTF("", "", fontSize, box, align);
    if (!label) return nullptr;
    label->setAnchorPoint({0.5f, 1});
    label->setPosition(at);
    return label;
}

} // namespace

std::string DownloadLayer::fileListPath(int season) {
    return "yumegatari/dat/filelist_season_" + std::to_string(season) + ".json";
}

Ptr<DownloadLayer> DownloadLayer::create(VersionCheckHost& host) { return makeInit<DownloadLayer>(host); }

bool DownloadLayer::init(VersionCheckHost& host) {
    // Nothing behind the dialog takes a touch.
    if (!initDialog({0, 0, 0, 200}, kTouchPriority)) return false;
    // Kept as a bare pointer and used by every button handler, so the host must outlive the
    // dialog.
    _host = &host;

    buildTerms();

    _message = Label::createWithTTF(kMessageRunning, "", kMessageFontSize, {}, TextHAlignment::Center);
    if (_message) {
        _message->setColor({255, 0, 0});
        _message->setAnchorPoint({0.5f, 1});
        _message->setPosition(DimensionUtils::convertPointBaseRatio(0.5f, 0.4f));
        addChild(_message, kTextZ, kTagMessage);
    }

    _bar = LoadData::shared().spriteWithName("processbar.png");
    if (!_bar) _bar = Sprite::create("processbar.png");
    if (_bar) {
        _bar->setAnchorPoint({0, 0.5f});
        // The left-edge anchor makes the bar grow to the right as its X scale goes from 0 to 1.
        // Starting 125 left of the middle centres a picture 250 wide at full scale.
        _bar->setPosition(DimensionUtils::convertPointBaseRatio(0.5f, 0.25f) - Vec2{kBarHalfWidth, 0});
        _bar->setScaleX(0);
        addChild(_bar, kTextZ, kTagBar);
    } else {
        log("#### DownloadLayer: no processbar.png");
    }

    // The buttons must exist before the transfer is scheduled, because finish() and fail() both
    // reach into _buttons through showButtons().
    buildButtons();

    size_t seasons = DLObject::shared().getDownloadList().size();
    if (seasons == 0) return true;
    // Four seasons give each 0.25 of the bar, which advanceBar() divides again by the season's
    // file count. An empty list has returned before this division and starts no transfer.
    _share = 1.0f / static_cast<float>(seasons);
    scheduleOnce([this](float) { checkDownload(); }, kFirstSeasonDelay, "checkDownload");
    return true;
}

void DownloadLayer::buildTerms() {
    // The terms of the stored season, whatever the title lowers it to.
    season_data::Terms terms = season_data::loadTerms(progress::get(keys::kSeason));
    _words = std::move(terms.words);
    _wordDescs = std::move(terms.descriptions);
    _term = whiteLabel(kTermFontSize, {}, TextHAlignment::Center, DimensionUtils::convertPointBaseRatio(0.5f, 0.8f));
    _termDesc = whiteLabel(kTermDescFontSize, kTermDescBox, TextHAlignment::Left,
                           DimensionUtils::convertPointBaseRatio(0.5f, 0.7f));
    if (_term) addChild(_term, kTermZ, kTagTerm);
    if (_termDesc) addChild(_termDesc, kTermZ, kTagTermDesc);

    // The two lists may differ in length; the shorter one bounds the index, so seven words with
    // five descriptions rotate through indexes 0 to 4.
    size_t count = std::min(_words.size(), _wordDescs.size());
    if (count == 0) return;
    showTerm(static_cast<int>(Random::shared().below(static_cast<uint32_t>(count))));
    // A different term needs at least two to choose from.
    if (count >= 2) schedule([this](float) { rotateTerm(); }, kTermInterval, "rotateTerm");
}

void DownloadLayer::showTerm(int index) {
    _termIndex = index;
    if (_term) _term->setString(_words[static_cast<size_t>(index)].asString());
    if (_termDesc) _termDesc->setString(_wordDescs[static_cast<size_t>(index)].asString());
}

void DownloadLayer::rotateTerm() {
    auto count = static_cast<uint32_t>(std::min(_words.size(), _wordDescs.size()));
    int next = _termIndex;
    // Draws again until the index differs from the one shown. With a single term this would never
    // end, which is why buildTerms() schedules the rotation only from two terms on.
    while (next == _termIndex)
        next = static_cast<int>(Random::shared().below(count));
    showTerm(next);
}

void DownloadLayer::buildButtons() {
    _buttons = Menu::create();
    _buttons->setPosition(0, 0);
    _buttons->setTouchPriority(kMenuPriority);
    addChild(_buttons, kButtonsZ, kTagButtons);
    struct Button {
        int tag;
        const char *normal, *pressed;
        float x, y;
        void (DownloadLayer::*action)(Ref*);
    };
    // "Do not update" also stands for the cancel while the download runs.
    const Button buttons[] = {
        {kTagFinish, "btn_half_dl_start.png", "btn_half_dl_start_on.png", 0.5f, 0.3f, &DownloadLayer::buttonFinish},
        {kTagRetry, "btn_half_dl_restart.png", "btn_half_dl_restart_on.png", 0.25f, 0.3f, &DownloadLayer::buttonRetry},
        {kTagSkip, "btn_half_dl_koushinshinai.png", "btn_half_dl_koushinshinai_on.png", 0.75f, 0.3f,
         &DownloadLayer::buttonSkip},
        {kTagCancel, "btn_half_dl_koushinshinai.png", "btn_half_dl_koushinshinai_on.png", 0.5f, kCancelY,
         &DownloadLayer::buttonCancel},
    };
    for (const Button& b : buttons) {
        // The action is copied into the closure because the table is local to this function and is
        // gone by the time a button is pressed.
        auto item = MenuItemImage::create(b.normal, b.pressed, [this, action = b.action](Ref* s) { (this->*action)(s); });
        if (!item) {
            log("#### DownloadLayer: no button image %s", b.normal);
            continue;
        }
        item->setPosition(DimensionUtils::convertPointBaseRatio(b.x, b.y));
        item->setTag(b.tag);
        // A new dialog is in State::Running, where cancel is the one choice; showButtons() later
        // swaps it for the buttons of the state reached.
        item->setVisible(b.tag == kTagCancel);
        _buttons->addItem(item);
    }
    // Enter starts the title once the download is in, or tries again after a failure; nothing
    // while it runs.
    std::vector<Ptr<MenuItem>> defaults;
    // A button whose picture was missing has no child with its tag; the cast then yields null and
    // it is left out.
    for (int tag : {kTagFinish, kTagRetry})
        if (auto* item = dynamic_cast<MenuItem*>(_buttons->getChildByTag(tag))) defaults.emplace_back(item);
    DialogKeys::attach(*this, std::move(defaults));
}

// Called once the transfer has ended, by finish() or fail(). Nothing here brings the bar or cancel
// back, since a retry closes this dialog and returns to the host's version check.
void DownloadLayer::showButtons(std::initializer_list<int> tags) {
    if (_bar) _bar->setVisible(false);
    if (Node* cancel = _buttons->getChildByTag(kTagCancel)) cancel->setVisible(false);
    for (int tag : tags)
        if (Node* item = _buttons->getChildByTag(tag)) item->setVisible(true);
}

void DownloadLayer::close() {
    // Removal from the parent may drop the last other reference; this one keeps the object alive
    // until close() returns. The handlers therefore call close() last and touch no member
    // afterwards.
    Ptr<DownloadLayer> keep(this);
    _host->setTitleTouchEnabled(true);
    removeFromParent();
}

void DownloadLayer::buttonFinish(Ref*) {
    AudioEngine::shared().playEffect("se_tap.mp3");
    _host->startTitle();
    close();
}

void DownloadLayer::buttonRetry(Ref*) {
    AudioEngine::shared().playEffect("se_tap.mp3");
    // The list is not cleared: completed seasons were popped by completeSeason(), so the failed
    // one is still at its front.
    _host->checkVersion();
    close();
}

void DownloadLayer::buttonSkip(Ref*) {
    AudioEngine::shared().playEffect("se_tap.mp3");
    DLObject::shared().clear();
    _host->startTitle();
    close();
}

// The request itself is not recalled: the callback in startDownload() holds a weak pointer to
// _alive, so once that is reset a late answer returns before it can reach the dropped batch or the
// emptied list.
void DownloadLayer::buttonCancel(Ref*) {
    if (_state != State::Running) return;
    AudioEngine::shared().playEffect("se_tsutsumi.mp3");
    log("#### DownloadLayer: cancelled during season %d", _season);
    // Answers still on their way find nobody; what was staged goes.
    _alive.reset();
    _staged.reset();
    _seasonFile.reset();
    DLObject::shared().clear();
    _host->startTitle();
    close();
}

// The handlers ignore their sender, so null stands in for the button.
void DownloadLayer::keyBack() {
    switch (_state) {
    case State::Running: buttonCancel(nullptr); return;
    case State::Failed: buttonSkip(nullptr); return;
    case State::Finished: buttonFinish(nullptr); return;
    }
}
