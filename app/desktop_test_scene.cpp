/*
 * Builds one scene from a green felt, cards, two lines of text, a button menu and a looping fire
 * burst. The scene function makes the layer and hands it with the visible size to four helpers,
 * which place their nodes relative to that size. Pictures that cannot be found are logged or
 * skipped, so the rest of the scene still appears. Card sprites come from atlas frames, so
 * LoadData::loadImages has to run beforehand. The z values keep the groups apart: felt at -10,
 * cards up to 50, text at 60, fire at 65, buttons at 70.
 */
#include "app/desktop_test_scene.h"

#include <array>
#include <string>

#include "app/load_data.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/particle_system.h"
#include "engine/services/audio.h"
#include "engine/services/files.h"

using namespace yume;

namespace {

constexpr float kFieldScale = 0.7f;
constexpr Color4B kFelt{24, 84, 52, 255};

class DesktopTestLayer : public Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        setKeypadEnabled(true);
        return true;
    }
    void keyBackClicked() override {
        log("PL: back key: quitting");
        Director::shared().end();
    }
    void keyMenuClicked() override { log("PL: menu key"); }
};

// Adds a sprite of an atlas frame, or logs that the frame is missing.
Sprite* addCard(Node* parent, const std::string& frame, Vec2 position, float scale, int z) {
    Ptr<Sprite> card = LoadData::shared().spriteWithName(frame);
    if (!card) {
        log("#### test scene: no frame %s", frame.c_str());
        return nullptr;
    }
    card->setPosition(position);
    card->setScale(scale);
    parent->addChild(card, z);
    // The parent keeps the sprite from here on; the raw pointer lets the caller adjust it while it
    // remains a child.
    return card.get();
}

void addTable(Node* layer, Size size) {
    // Middle line of the field: a visible height of 568 gives 259 + 60 = 319, which puts the two
    // field rows at 354 and 284.
    const float yField = (size.height - 50) * 0.5f + 60;
    // The computer's hand, face down along the top edge.
    for (int i = 0; i < 8; ++i) addCard(layer, "cardface.png", {10.0f + 15.0f * i, size.height}, 1, 40 - i);
    // The stock.
    for (int i = 0; i < 3; ++i)
        addCard(layer, "cardface.png", {size.width - 30 + i * 1.5f, yField + i * 1.5f}, kFieldScale, 10 + i);
    // Field slots, two rows of columns from the right.
    const std::array<const char*, 6> field = {"card_01_4.png", "card_03_4.png", "card_08_4.png",
                                              "card_11_4.png", "card_12_4.png", "card_09_4.png"};
    for (size_t s = 0; s < field.size(); ++s) {
        // Integer division pairs the slots: 0 and 1 share column 0, 2 and 3 column 1, 4 and 5
        // column 2. At a width of 320 the columns stand at x 235, 194.5 and 154.
        const float column = static_cast<float>(s / 2);
        const float y = s % 2 == 0 ? yField + 35 : yField - 35;
        Sprite* card = addCard(layer, field[s], {size.width - 85 - 40.5f * column, y}, kFieldScale, 15);
        if (card && s == 4) card->setRotation(12);
        if (card && s == 5) card->runAction(RepeatForever::create(Waves3D::create(2, {8, 8}, 2, 6)));
    }
    // The player's hand.
    const std::array<const char*, 5> hand = {"card_02_3.png", "card_05_4.png", "card_06_3.png", "card_07_4.png",
                                             "card_10_4.png"};
    // Subtracting 2 centres the hand on its third card: at a width of 320 the five cards run from
    // x 44 to 276. Another number of cards needs another offset.
    for (size_t i = 0; i < hand.size(); ++i)
        addCard(layer, hand[i], {size.width / 2 + (static_cast<float>(i) - 2) * 58, 100}, 1, 50);
}

void addLabels(Node* layer, Size size, const std::optional<DesktopTestChoice>& match) {
    if (auto title = Label::createWithTTF("夢語り こいこい", "", 30)) {
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(size.width / 2, size.height - 70);
        title->enableShadow({0, 0, 0, 200}, {2, -2});
        layer->addChild(title, 60);
    }
    std::string line = match ? "対戦相手 " + std::to_string(match->character) + " ・ レベル " +
                                   std::to_string(match->level)
                             : "表示の確認: 札・文字・ボタン・炎";
    if (auto note = Label::createWithTTF(line, "", 13)) {
        note->setAnchorPoint({0.5f, 0.5f});
        note->setPosition(size.width / 2, size.height - 100);
        note->setColor({255, 236, 179});
        layer->addChild(note, 60);
    }
}

void addButtons(Node* layer, Size size) {
    // The tap handler copies just the pointer, so name must outlive the menu, as the string
    // literals passed below do.
    auto button = [](const char* frame, const char* pressed, const char* name) {
        return MenuItemImage::create(frame, pressed, [name](Ref*) {
            AudioEngine::shared().playEffect("se_tap.mp3");
            log("PL: test button %s tapped", name);
        });
    };
    Ptr<MenuItemSprite> koikoi = button("btn_half_koikoi.png", "btn_half_koikoi_on.png", "koikoi");
    Ptr<MenuItemSprite> agari = button("btn_half_agari.png", "btn_half_agari_on.png", "agari");
    // One missing button drops the whole menu, not just itself.
    if (!koikoi || !agari) {
        log("#### test scene: no button images");
        return;
    }
    Ptr<Menu> menu = Menu::createWith(koikoi, agari);
    menu->alignItemsHorizontally(12);
    menu->setPosition(size.width / 2, 190);
    layer->addChild(menu, 70);
}

void addEffect(Node* layer, Size size) {
    if (!FileUtils::shared().isFileExist("fire.plist")) return;
    if (Ptr<ParticleSystem> fire = ParticleSystem::create("fire.plist")) {
        fire->setPosition(size.width / 2, 235);
        layer->addChild(fire, 65);
        // The effect is a short burst: light it again and again so it can be looked at.
        ParticleSystem* burst = fire.get();
        // The callback holds a plain pointer because the fire node runs this action itself; an
        // owning Ptr in it would make the node keep itself alive.
        fire->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(1.25f), CallFunc::create([burst] { burst->resetSystem(); }))));
    }
}

} // namespace

// The match choice changes only the second text line. Null comes back when the scene or the layer
// cannot be made.
Ptr<Scene> createDesktopTestScene(std::optional<DesktopTestChoice> match) {
    Ptr<Scene> scene = Scene::create();
    Ptr<DesktopTestLayer> layer = makeInit<DesktopTestLayer>();
    if (!scene || !layer) return nullptr;
    const Size size = Director::shared().getVisibleSize();
    layer->addChild(LayerColor::create(kFelt, size.width, size.height), -10);
    addTable(layer, size);
    addLabels(layer, size, match);
    addButtons(layer, size);
    addEffect(layer, size);
    scene->addChild(layer);
    return scene;
}
