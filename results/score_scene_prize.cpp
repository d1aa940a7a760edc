// What a finished match gives: the item of a new clear, with its picture, name and description,
// or else the result label and a term of the game's vocabulary.
#include <algorithm>

#include "app/load_data.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/nodes/label.h"
#include "engine/services/files.h"
#include "engine/services/random.h"
#include "online/season_data.h"
#include "progress/keys.h"
#include "progress/shared_object.h"
#include "results/result_nodes.h"
#include "results/score_scene.h"
#include "results/season_entries.h"

using namespace yume;
namespace keys = progress::keys;

namespace {

// These layers keep the picture under its frame and the texts above both, all below the buttons at
// 210.
constexpr int kLabelZ = 200;
constexpr int kItemZ = 20;
constexpr int kItemFrameZ = 21;
constexpr int kTermZ = 201;
constexpr float kItemScale = 0.8f;
constexpr float kTextWidth = 200;
constexpr float kGreyingTime = 2;
constexpr float kTermFadeTime = 2;

// A text hanging from its top centre.
Ptr<Label> hangingText(Node* parent, const std::string& text, float fontSize, float width,
                       TextHAlignment align, Vec2 position, int z) {
    Ptr<Label> label = results::whiteLabel(text, fontSize, width, align);
    // The position is the middle of the top edge, so a longer text grows downwards and its first
    // line stays in place.
    label->setAnchorPoint({0.5f, 1});
    label->setPosition(position);
    parent->addChild(label, z);
    return label;
}

} // namespace

void ScoreScene::addResultLabel(const char* frame) {
    Ptr<Sprite> label = LoadData::shared().spriteOrEmpty(frame);
    label->setAnchorPoint({0.5f, 0});
    // Anchored at its bottom centre: with _yMid at 319 the label stands on y = 369. _yMid must be
    // set before this runs.
    label->setPosition(0.5f * _winW, _yMid + 50);
    addChild(label, kLabelZ);
}

void ScoreScene::addItem() {
    const Vec2 top{0.5f * _winW, _winH - 80};
    // A picture that cannot be had is replaced by the dummy frame, so the item still shows
    // something inside its frame.
    Ptr<Sprite> picture =
        LoadData::shared().imageOr(results::itemPictureFile(_itemNo), results::kItemDummyFrame);
    Ptr<Sprite> frame = LoadData::shared().spriteOrEmpty("frame_item.png");
    // Picture and frame share anchor, position and scale; changing one alone would shift the
    // picture out of its frame.
    for (Sprite* sprite : {picture.get(), frame.get()}) {
        sprite->setAnchorPoint({0.5f, 1});
        sprite->setPosition(top);
        sprite->setScale(kItemScale);
    }
    addChild(picture, kItemZ);
    addChild(frame, kItemFrameZ);
    // Only the picture darkens, to 100 of 255 or about 39 percent; the frame and the white texts
    // keep their colours.
    picture->runAction(TintTo::create(kGreyingTime, 100, 100, 100));

    // Item numbers carry their season in the hundreds: item 203 gives 203 / 100 = 2 and so the
    // file of season 2.
    const ValueMap season =
        FileUtils::shared().getValueMapFromFile(season_data::seasonFileName(_itemNo / 100));
    const results::ItemTexts texts = results::itemTexts(season, _itemNo);
    // A missing entry is only logged; the labels below are then made with empty texts.
    if (texts.name.empty()) log("#### ScoreScene: no entry for item %d in its season file", _itemNo);
    hangingText(this, texts.name, 18, kTextWidth, TextHAlignment::Left, {0.5f * _winW, _winH - 110}, kLabelZ);
    hangingText(this, texts.desc, 11, kTextWidth, TextHAlignment::Left, {0.5f * _winW, _winH - 140}, kLabelZ);
}

void ScoreScene::addTerm() {
    const ValueVector& words = SharedObject::shared().getWordList();
    const ValueVector& descriptions = SharedObject::shared().getWordDescList();
    // The lists are paired by index, so the shorter one sets the limit: 40 words with 38
    // descriptions draw from the first 38.
    const size_t count = std::min(words.size(), descriptions.size());
    if (count == 0) {
        log("#### ScoreScene: no terms to show");
        return;
    }
    // The return above keeps count from being zero here, which the remainder could not take.
    const size_t i = Random::shared().next() % count;
    Ptr<Label> term = hangingText(this, words[i].asString(), 18, 0, TextHAlignment::Center,
                                  {0.5f * _winW, _winH - 250}, kTermZ);
    Ptr<Label> explanation = hangingText(this, descriptions[i].asString(), 12, kTextWidth,
                                         TextHAlignment::Left, {0.5f * _winW, _winH - 280}, kTermZ);
    for (Label* label : {term.get(), explanation.get()}) {
        // Transparent before the fade starts, so the text does not flash up at full strength
        // first.
        label->setOpacity(0);
        label->runAction(FadeIn::create(kTermFadeTime));
    }
}
