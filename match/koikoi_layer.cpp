/*
 * Asks the player whether to play on or stop, and passes one answer to the scene. init builds the
 * veil, the title and the two buttons; the stakes and both sides' columns are added in onEnter,
 * from texts the scene holds at that time. A button or a key leads to koikoi() or gameFinish(),
 * and _decided lets only the first answer through. Both then call leave() to give the table its
 * touch back, tell the scene, and remove the layer.
 */
#include "match/koikoi_layer.h"

#include <algorithm>

#include "app/dimension_utils.h"
#include "app/load_data.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/audio.h"
#include "match/game_scene.h"
#include "match/table_layout.h"
#include "match/match_store.h"
#include "results/result_store.h"

using namespace yume;

namespace {
constexpr uint8_t kVeilOpacity = 180;

// An image button; when its pictures are missing, a text one, so the choice can still be made.
Ptr<MenuItem> choiceButton(const std::string& image, const std::string& pressed, const std::string& text,
                           MenuItem::Callback cb) {
    // The callback is copied here rather than moved, since the text button below still needs it
    // when the pictures are missing.
    if (Ptr<MenuItemSprite> item = MenuItemImage::create(image, pressed, cb, pressed)) return item;
    log("#### KoikoiLayer: %s is missing", image.c_str());
    Ptr<Label> normal = Label::createWithTTF(text, "", 20);
    Ptr<Label> down = Label::createWithTTF(text, "", 20);
    if (!normal || !down) return nullptr;
    return MenuItemSprite::create(normal.get(), down.get(), std::move(cb));
}
} // namespace

Ptr<KoikoiLayer> KoikoiLayer::create(GameScene* scene) {
    log("PL: DiaryLayer::create ===");
    Ptr<KoikoiLayer> layer = makeInit<KoikoiLayer>(scene);
    if (layer) log("PL: DiaryLayer::create init success ===");
    return layer;
}

bool KoikoiLayer::init(GameScene* scene) {
    if (!scene) return false;
    const Size visible = Director::shared().getVisibleSize();
    if (!LayerColor::init(Color4B{0, 0, 0, kVeilOpacity}, visible.width, visible.height)) return false;
    _scene = scene;
    _yMid = match::fieldCentreY(visible.height);

    if (Ptr<Sprite> label = LoadData::shared().spriteWithName("label_koikoi.png")) {
        label->setPosition(DimensionUtils::convertPointBaseRatioWithoutFooter(0.5f, 0.65f));
        addChild(label, 1);
    } else {
        log("#### KoikoiLayer: label_koikoi.png is missing");
    }

    _agariButton =
        choiceButton("btn_half_agari.png", "btn_half_agari_on.png", "あがり", [this](Ref*) { gameFinish(); });
    _koikoiButton =
        choiceButton("btn_half_koikoi.png", "btn_half_koikoi_on.png", "こいこい", [this](Ref*) { koikoi(); });
    // A missing title is only logged, but without both buttons the question could not be fully
    // answered, so the layer is not created.
    if (!_agariButton || !_koikoiButton) return false;
    _agariButton->setPosition(DimensionUtils::convertPointBaseRatioWithoutFooter(0.75f, 0.5f));
    _koikoiButton->setPosition(DimensionUtils::convertPointBaseRatioWithoutFooter(0.25f, 0.5f));
    _menu = Menu::createWith(_agariButton, _koikoiButton);
    if (!_menu) return false;
    _menu->setPosition(0, 0);
    // The menu's -130 comes ahead of the layer's own -129; the layer swallows every touch, so the
    // buttons have to be asked first.
    _menu->setTouchPriority(kMenuPriority);
    addChild(_menu, 2, kMenuTag);

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setShieldsBeneath(true);
    setKeypadEnabled(true);
    setTouchEnabled(true);
    return true;
}

void KoikoiLayer::onEnter() {
    LayerColor::onEnter();
    // Entering the scene again must not add a second set of labels.
    if (!_labels.empty() || !_scene) return;
    const float w = Director::shared().getVisibleSize().width;
    addStakes();
    addColumn(0.75f * w, "あなた", _scene->getPlayerHpText(), _scene->getReachPlayerText());
    addColumn(0.25f * w, results::opponentName(), _scene->getEnemyHpText(),
              _scene->getReachEnemyText());
}

// Stacks the three texts downwards from 50 below the middle, each hung by its top edge. A row
// starts twice the previous label's height lower: after a name 18 high, the purse starts 36 below
// the name's top.
void KoikoiLayer::addColumn(float x, const std::string& name, const std::string& hp,
                            const std::string& reach) {
    float y = _yMid - 50;
    float previousHeight = 0;
    const std::pair<const std::string*, float> rows[] = {{&name, 15.0f}, {&hp, 12.0f}, {&reach, 10.0f}};
    for (const auto& [text, size] : rows) {
        Ptr<Label> label = Label::createWithTTF(*text, "", size);
        if (!label) continue;
        y -= 2 * previousHeight;
        label->setColor(Color3B{255, 255, 255});
        label->setAnchorPoint({0.5f, 1});
        label->setPosition(x, y);
        addChild(label, kLabelZ);
        _labels.push_back(label);
        previousHeight = label->getContentSize().height;
    }
}

// Builds the block upwards from a fixed last row. With three yaku the rows lie 32, 16 and 0 above
// that place, and the total 16 + 16/3, about 21, below it.
void KoikoiLayer::addStakes() {
    const RoundYaku stakes = _scene->playerStakes();
    const float w = Director::shared().getVisibleSize().width;
    // Names and values come as separate lists, so only complete pairs are shown.
    const size_t rows = std::min(stakes.names.size(), stakes.values.size());
    float y = DimensionUtils::convertPointBaseRatioWithoutFooter(0, kStakesLastRowRatio).y +
              kStakeRowStep * static_cast<float>(rows > 0 ? rows - 1 : 0);
    // Takes y by reference: each call places its label at the height the loop has reached.
    auto add = [&](const std::string& text, float size, float x, float anchorX, Color3B colour) {
        Ptr<Label> label = Label::createWithTTF(text, "", size);
        if (!label) return;
        label->setColor(colour);
        label->enableShadow({0, 0, 0, 255}, {1, -1});
        label->setAnchorPoint({anchorX, 0.5f});
        label->setPosition(x, y);
        addChild(label, kLabelZ);
        _stakeLabels.push_back(label);
    };
    const Color3B white{255, 255, 255}, gold{255, 214, 51};
    for (size_t i = 0; i < rows; ++i) {
        add(stakes.names[i], 13, kStakeNameX * w, 0, white);
        add(stakes.values[i], 13, kStakeValueX * w, 1, white);
        y -= kStakeRowStep;
    }
    y -= kStakeRowStep / 3;
    add("あがりなら " + match::monText(stakes.total), 15, 0.5f * w, 0.5f, gold);
}

bool KoikoiLayer::onTouchBegan(Touch*) {
    log("PL: KoikoiLayer::ccTouchBegan =========");
    return true;
}

void KoikoiLayer::onTouchEnded(Touch*) {
    log("PL: KoikoiLayer::ccTouchEnded =========");
}

bool KoikoiLayer::keyPressed(Key key) {
    if (_scene->getMenuButtonLayer() && _scene->getMenuButtonLayer()->menuOpen()) return false;
    if (key == Key::Enter) koikoi();
    if (key == Key::Escape) gameFinish();
    return true;
}

// The _decided check comes first, so a second press neither counts another koi-koi nor tells the
// scene twice. keep holds the layer alive until removeFromParent has returned, even if the scene
// lets go of it earlier.
void KoikoiLayer::koikoi() {
    if (_decided) return;
    AudioEngine::shared().playEffect("se_tap.mp3");
    match::stored::countPlayerKoikoi();
    Ptr<KoikoiLayer> keep(this);
    leave();
    _scene->koikoi();
    removeFromParent();
}

void KoikoiLayer::gameFinish() {
    if (_decided) return;
    AudioEngine::shared().playEffect("se_tap.mp3");
    Ptr<KoikoiLayer> keep(this);
    leave();
    _scene->notKoikoi();
    removeFromParent();
}

// Runs before the scene is told, so whatever the scene then does to its own touch setting is not
// overwritten from here.
void KoikoiLayer::leave() {
    _decided = true;
    _scene->setTouchEnabled(true);
    setTouchEnabled(false);
    if (_menu) _menu->setEnabled(false);
}
