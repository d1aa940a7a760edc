#include "results/continue_layer.h"

#include "app/dialog_keys.h"
#include "app/dimension_utils.h"
#include "app/load_data.h"
#include "engine/nodes/label.h"
#include "engine/services/audio.h"
#include "progress/keys.h"

using namespace yume;
namespace keys = progress::keys;

namespace {

constexpr uint8_t kDimOpacity = 200;
constexpr int kTextZ = 200;
constexpr int kMenuZ = 2;

// The anchor is the middle of the top edge, so `ry` sets where the text begins and further lines
// grow downwards.
Ptr<Label> text(const char* string, float fontSize, Color3B colour, float ry) {
    Ptr<Label> label = Label::createWithTTF(string, "", fontSize, {}, TextHAlignment::Center);
    label->setColor(colour);
    label->setAnchorPoint({0.5f, 1});
    label->setPosition(DimensionUtils::convertPointBaseRatioWithoutFooter(0.5f, ry));
    return label;
}

} // namespace

Ptr<ContinueLayer> ContinueLayer::create(Answers answers) {
    return makeInit<ContinueLayer>(std::move(answers));
}

bool ContinueLayer::init(Answers answers) {
    if (!initDialog({0, 0, 0, kDimOpacity}, kMenuPriority)) return false;
    _answers = std::move(answers);
    const Color3B white{255, 255, 255};
    addChild(text("対局の途中です。", 28, white, 0.8f), kTextZ);
    addChild(text("対局中のデータを破棄して\n新しく対局を始めますか？", 14, white, 0.7f), kTextZ);
    addChild(text("※ 破棄した対局は敗北扱いになります。", 14, {255, 0, 0}, 0.4f), kTextZ);

    auto button = [](const char* normal, const char* pressed, MenuItem::Callback cb) {
        return MenuItemSprite::create(LoadData::shared().spriteOrEmpty(normal),
                                      LoadData::shared().spriteOrEmpty(pressed), std::move(cb));
    };
    _yes = button("btn_half_yes.png", "btn_half_yes_on.png", [this](Ref*) { answerYes(); });
    _no = button("btn_half_no.png", "btn_half_no_on.png", [this](Ref*) { answerNo(); });
    _yes->setAnchorPoint({0.5f, 0.5f});
    _yes->setPosition(DimensionUtils::convertPointBaseRatioWithoutFooter(0.25f, 0.5f));
    _no->setAnchorPoint({0.5f, 0.5f});
    _no->setPosition(DimensionUtils::convertPointBaseRatioWithoutFooter(0.75f, 0.5f));
    Ptr<Menu> menu = Menu::create({_yes, _no});
    menu->setPosition(0, 0);
    menu->setTouchPriority(kMenuPriority);
    addChild(menu, kMenuZ);
    // Enter goes on with what the player asked for, the new match; Escape keeps the saved one.
    DialogKeys::attach(*this, {_yes});
    return true;
}

void ContinueLayer::answerYes() {
    // The saved match counts as lost and its streak ends, even if it was being won.
    progress::add(keys::kLoseCount, 1);
    progress::set(keys::kBonusPlayFlg, 0);
    progress::set(keys::kMissionRenshou, 0);
    // The handler may drop the last other reference to this dialog; `keep` holds it alive until
    // removeFromParent has returned.
    Ptr<ContinueLayer> keep(this);
    if (_answers.onDiscard) _answers.onDiscard();
    // One write for the discard and the new match: a flush between them would leave, to a crash,
    // a loss counted for a match still marked resumable, to be discarded and counted again.
    progress::flush();
    removeFromParent();
}

void ContinueLayer::answerNo() {
    AudioEngine::shared().playEffect("se_tsutsumi.mp3");
    Ptr<ContinueLayer> keep(this);
    // Nothing is stored on this path, so the saved match stays as it was.
    if (_answers.onKeep) _answers.onKeep();
    removeFromParent();
}
