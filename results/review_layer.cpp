/*
 * Shows a congratulation with the player's rounded win count and asks for a review. init() builds
 * the notice with the number, comment and buttons as its children, so that all of it grows
 * together, and the confetti follows once it has opened. The review button hands over to
 * SharedObject and leaves the dialog open; close() is what stores the answer, calls back and
 * removes the layer.
 */
#include "results/review_layer.h"

#include <algorithm>

#include "app/dialog_keys.h"
#include "app/dimension_utils.h"
#include "app/load_data.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/particle_system.h"
#include "engine/services/audio.h"
#include "progress/keys.h"
#include "progress/shared_object.h"

using namespace yume;
namespace keys = progress::keys;

namespace {

constexpr uint8_t kDimOpacity = 200;
constexpr int kNoticeContentZ = 200;
constexpr int kMenuZ = 2;

Ptr<MenuItemSprite> framedButton(const char* normal, const char* pressed, MenuItem::Callback cb) {
    return MenuItemSprite::create(LoadData::shared().spriteOrEmpty(normal),
                                  LoadData::shared().spriteOrEmpty(pressed), std::move(cb));
}

} // namespace

Ptr<ReviewLayer> ReviewLayer::create(std::function<void()> onClose) {
    return makeInit<ReviewLayer>(std::move(onClose));
}

bool ReviewLayer::init(std::function<void()> onClose) {
    if (!initDialog({0, 0, 0, kDimOpacity}, kMenuPriority)) return false;
    _onClose = std::move(onClose);
    _neverAgain = false;
    AudioEngine::shared().playEffect("se_yaku.mp3");

    _notice = LoadData::shared().spriteOrEmpty("notice_review.jpg");
    _notice->setAnchorPoint({0.5f, 0.5f});
    _notice->setPosition(DimensionUtils::convertPointBaseRatio(0.5f, 0.5f));
    // Starts at nothing and grows to full size in 0.2 s; celebrate() runs after that, not along
    // with it.
    _notice->setScale(0);
    addChild(_notice, 0);
    _notice->runAction(Sequence::create(ScaleTo::create(0.2f, 1), CallFunc::create([this] { celebrate(); })));

    // The exact count is kept for close() to store; only the number on display is rounded.
    _wins = progress::get(keys::kWinCount);
    addNumber(shownValue(_wins));
    const Size n = _notice->getContentSize();
    Ptr<Sprite> comment = LoadData::shared().spriteOrEmpty("review_comment.png");
    comment->setAnchorPoint({0.5f, 0.5f});
    comment->setPosition(n.width / 2, 0.6f * n.height);
    _notice->addChild(comment, kNoticeContentZ);
    addButtons();
    return true;
}

// Rounds down to a milestone, in tens up to 100 and in fifties above: 57 shows 50, 100 shows 100,
// 137 shows 100 and 163 shows 150. Fewer than ten wins show 0.
int ReviewLayer::shownValue(int wins) {
    return wins > 100 ? wins - wins % 50 : wins - wins % 10;
}

// One picture per digit, highest first and without leading zeros: 150 gives the frames for 1, 5
// and 0, while 0 still gives a single one. A negative value is treated as 0.
std::vector<std::string> ReviewLayer::digitFrames(int value) {
    value = std::max(0, value);
    std::vector<int> digits;
    if (value >= 100) digits.push_back(value / 100 % 10);
    if (value >= 10) digits.push_back(value / 10 % 10);
    digits.push_back(value % 10);
    std::vector<std::string> frames;
    for (int d : digits)
        frames.push_back("review_win_num_" + std::to_string(d) + ".png");
    return frames;
}

// Sets the digit pictures side by side, followed by the base picture as the last piece. `x` is the
// left edge of the next piece and, after the loop, the width of the row.
void ReviewLayer::addNumber(int value) {
    _numberRow = Node::create();
    std::vector<std::string> frames = digitFrames(value);
    frames.emplace_back("review_win_base.png");
    float x = 0, height = 0;
    for (const std::string& frame : frames) {
        Ptr<Sprite> piece = LoadData::shared().spriteOrEmpty(frame);
        piece->setAnchorPoint({0, 0});
        piece->setPosition(x, 0);
        _numberRow->addChild(piece);
        x += piece->getContentSize().width;
        height = std::max(height, piece->getContentSize().height);
    }
    const Size n = _notice->getContentSize();
    // A plain node does not take its size from its children; without this the anchor of 0.5 would
    // not centre the row.
    _numberRow->setContentSize({x, height});
    _numberRow->setAnchorPoint({0.5f, 0});
    _numberRow->setPosition(n.width / 2, 0.75f * n.height);
    _notice->addChild(_numberRow, kNoticeContentZ);
}

// The buttons are stacked from top to bottom, each placed from the position and height of the one
// above, so they have to be positioned in this order. Positions are relative to the notice, which
// is also the menu's parent.
void ReviewLayer::addButtons() {
    const Size n = _notice->getContentSize();
    _reviewButton = framedButton("btn_half_review.png", "btn_half_review_on.png",
                                 [](Ref*) { SharedObject::shared().buttonReview(); });
    _reviewButton->setAnchorPoint({0.5f, 0.5f});
    _reviewButton->setPosition(n.width / 2, 0.4f * n.height);
    _closeButton = framedButton("btn_half_close.png", "btn_half_close_on.png", [this](Ref*) { close(); });
    _closeButton->setAnchorPoint({0.5f, 0.5f});
    _closeButton->setPosition(n.width / 2,
                              _reviewButton->getPositionY() - _reviewButton->getContentSize().height - 10);
    // The unticked picture comes first and so matches `_neverAgain`, which init() sets to false.
    // Both the toggle and the flag flip with each tap, which keeps them in step. The inner buttons
    // need no callback, as the toggle has its own.
    _toggle = MenuItemToggle::create(
        {framedButton("btn_half_review_nidoto.png", "btn_half_review_nidoto.png", nullptr),
         framedButton("btn_half_review_nidoto_on.png", "btn_half_review_nidoto_on.png", nullptr)},
        [this](Ref*) { toggleNeverAgain(); });
    _toggle->setAnchorPoint({0.5f, 0.5f});
    _toggle->setPosition(n.width / 2,
                         _closeButton->getPositionY() - _closeButton->getContentSize().height / 2 - 30);
    Ptr<Menu> menu = Menu::create({_reviewButton, _closeButton, _toggle});
    menu->setPosition(0, 0);
    menu->setTouchPriority(kMenuPriority);
    _notice->addChild(menu, kMenuZ);
    DialogKeys::attach(*this, {_reviewButton});
}

// One burst starts 20 above the middle of the top edge, the other 20 beyond the middle of the
// right edge. They are added to the layer and not to the notice, so their positions are those of
// the screen.
void ReviewLayer::celebrate() {
    const Size s = Director::shared().getVisibleSize();
    ParticleSystem::addOneShot(this, "kamifubuki_x.plist", {s.width / 2, s.height + 20}, kConfettiZ);
    ParticleSystem::addOneShot(this, "kamifubuki_y.plist", {s.width + 20, s.height / 2}, kConfettiZ);
    AudioEngine::shared().playEffect("se_win.mp3");
}

// Changes only the member; nothing reaches the store until close().
void ReviewLayer::toggleNeverAgain() {
    _neverAgain = !_neverAgain;
}

void ReviewLayer::close() {
    AudioEngine::shared().playEffect("se_tsutsumi.mp3");
    // Records the win count at which the player was asked.
    progress::set(keys::kBtnReviewWinCount, _wins);
    // Written only when ticked: an unticked box must not take back the 1 that buttonReview() may
    // have stored while this dialog was open.
    if (_neverAgain) progress::set(keys::kBtnReview, 1);
    progress::flush();
    Ptr<ReviewLayer> keep(this); // the callback may drop the last outside reference
    if (_onClose) _onClose();
    removeFromParent();
}
