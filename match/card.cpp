/*
 * Builds a card from four stacked pictures (back, face, white tint and dark tint) and animates
 * them separately. Turning is done with width: the visible side is squeezed to nothing, and a
 * callback then widens the other. Travel runs on the card itself and carries all four pictures,
 * while tints and shakes run on single children, so they can overlap with a move. Frames are
 * looked up by name and handed to gameSprite, which gives a card only when initSprite found every
 * picture. The animations use the child pointers unchecked, so they need a card made that way.
 */
#include "match/card.h"

#include <array>
#include <cstdio>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/nodes/draw_node.h"
#include "engine/nodes/particle_system.h"
#include "match/round/card_table.h"

using namespace yume;

namespace {

// Back and face share a level because a turn keeps one of them at zero width. The tints lie over
// both, then the fire, the shadow and, on top, the focus frame.
constexpr int kSpriteZ = 10;
constexpr int kWhiteZ = 11;
constexpr int kBlackZ = 21;
constexpr int kFireZ = 100;
constexpr int kShadowZ = 1000;
constexpr uint8_t kHeldWhite = 140;
constexpr int kFocusZ = 1001;
constexpr float kFocusBorder = 2.5f;
constexpr float kOrderDelay = 0.05f;

const char* const kBackFrame = "cardface.png";
const char* const kWhiteFrame = "cardwhite.png";
const char* const kBlackFrame = "cardblack.png";

// The month is padded to two digits and the index is not: month 3, index 2 gives card_03_2.png.
std::string formatFaceFrameName(int id) {
    char name[32];
    std::snprintf(name, sizeof name, "card_%02d_%d.png", match::cardMonth(id), match::cardIndex(id));
    return name;
}

// The header writes the size as a plain 48; this ties it to the card count that faceSlot relies
// on.
static_assert(std::tuple_size_v<decltype(Card::Frames::faces)> == match::kCardCount);

// Where a card id sits among allCardIds(), month by month; for card ids only.
size_t faceSlot(int id) {
    // Month 1, index 1 is slot 0; month 3, index 2 is (3 - 1) * 4 + 2 - 1 = 9; month 12, index 4
    // is slot 47. An id that is no card could land outside the arrays, so callers test it first.
    return static_cast<size_t>((match::cardMonth(id) - 1) * 4 + match::cardIndex(id) - 1);
}

// The face frame of a card id; 48 cards are made every round, so the names are made once.
const std::string& faceFrameName(int id) {
    static const std::array<std::string, match::kCardCount> names = [] {
        std::array<std::string, match::kCardCount> all;
        // Filled by position in allCardIds() but read through faceSlot, so the two orders have to
        // agree.
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = formatFaceFrameName(match::allCardIds()[i]);
        return all;
    }();
    return names[faceSlot(id)];
}

SpriteFrame* frameNamed(const std::string& name) {
    return SpriteFrameCache::shared().getSpriteFrameByName(name);
}

// A new sprite of a looked-up frame; null (logged with the frame's name) when it is missing.
Ptr<Sprite> sprite(SpriteFrame* frame, const char* name) {
    if (!frame) {
        log("#### Card: no image %s", name);
        return nullptr;
    }
    return Sprite::createWithSpriteFrame(frame);
}

Card::Frames sharedFrames() {
    Card::Frames frames;
    frames.back = frameNamed(kBackFrame);
    frames.white = frameNamed(kWhiteFrame);
    frames.dark = frameNamed(kBlackFrame);
    return frames;
}

} // namespace

Card::Frames Card::Frames::lookUp() {
    Frames frames = sharedFrames();
    for (int id : match::allCardIds())
        frames.faces[faceSlot(id)] = frameNamed(faceFrameName(id));
    return frames;
}

Card::Frames Card::Frames::lookUp(int id) {
    Frames frames = sharedFrames();
    // An id that is no card leaves every face null, and initSprite then refuses it.
    if (match::isCardId(id)) frames.faces[faceSlot(id)] = frameNamed(faceFrameName(id));
    return frames;
}

SpriteFrame* Card::Frames::face(int id) const { return match::isCardId(id) ? faces[faceSlot(id)] : nullptr; }

std::vector<std::string> Card::frameNames() {
    std::vector<std::string> names = {kBackFrame, kWhiteFrame, kBlackFrame};
    for (int id : match::allCardIds())
        names.push_back(faceFrameName(id));
    return names;
}

Ptr<Card> Card::gameSprite(int id) { return gameSprite(id, Frames::lookUp(id)); }

Ptr<Card> Card::gameSprite(int id, const Frames& frames) {
    Ptr<Card> card(new Card());
    // When either step fails, the Ptr goes out of scope and lets go of the half-built card.
    if (!card->Sprite::init() || !card->initSprite(id, frames)) return nullptr;
    return card;
}

bool Card::initSprite(int id, const Frames& frames) {
    _cardNo = match::cardIndex(id);
    _tsukiNo = match::cardMonth(id);
    _cardIdNo = id;
    yakuMember = match::isYakuMember(id);
    rankPoint = match::cardRank(id);

    // All four pictures are tried before the test below, so the log names each missing one and not
    // just the first. No child is added until all are there.
    Ptr<Sprite> back = sprite(frames.back, kBackFrame);
    Ptr<Sprite> white = sprite(frames.white, kWhiteFrame);
    Ptr<Sprite> dark = sprite(frames.dark, kBlackFrame);
    // The id is tested before faceFrameName is called, since that name is read from a table by
    // slot.
    Ptr<Sprite> face = match::isCardId(id) ? sprite(frames.face(id), faceFrameName(id).c_str()) : nullptr;
    if (!back || !white || !dark || !face) return false;

    _children.reserve(4); // the four pictures below, in one allocation
    // The card takes its size from the back, and the centre computed next depends on it.
    setContentSize(back->getContentSize());
    const Vec2 centre{getContentSize().width / 2, getContentSize().height / 2};
    back->setPosition(centre);
    addChild(back, kSpriteZ);
    white->setPosition(centre);
    // Both tints are always present but fully transparent; highlighting and dimming only change
    // their opacity.
    white->setOpacity(0);
    addChild(white, kWhiteZ);
    dark->setPosition(centre);
    dark->setOpacity(0);
    addChild(dark, kBlackZ);
    face->setPosition(centre);
    // Zero width is what makes a new card lie face down; actionMekuru2 widens the face later.
    face->setScaleX(0);
    addChild(face, kSpriteZ);
    backSprite = back.get();
    whiteSprite = white.get();
    blackSprite = dark.get();
    faceSprite = face.get();

    // Touch is on while the card lies face down: actionMekuru clears it and actionFuseru2 sets it
    // again. The opened flag is not changed by any animation here.
    touch = true;
    opened = false;
    _ownnerNo = kNoOwner;
    shadowDrawn = false;
    return true;
}

// The turn is a last step in the sequence, so it waits for the card to land: with order 3 it
// starts after 0.15 + 0.2 = 0.35 s and the face is fully shown at 0.55 s.
void Card::actionKubaru(Vec2 point, float scale, int order, bool turn) {
    ActionList steps{DelayTime::create(order * kOrderDelay),
                     Spawn::create(MoveTo::create(0.2f, point), ScaleTo::create(0.2f, scale))};
    if (turn) steps.push_back(CallFunc::create([this] { actionMekuru(); }));
    runAction(Sequence::create(std::move(steps)));
}

// First half of the turn: touch goes off at once, and the back narrows for 0.1 s at full height.
// The face is widened only from the callback, because both lie on the same level and would
// otherwise show together.
void Card::actionMekuru() {
    touch = false;
    backSprite->runAction(
        Sequence::create(ScaleTo::create(0.1f, 0, 1), CallFunc::create([this] { actionMekuru2(); })));
}

void Card::actionMekuru2() {
    faceSprite->runAction(ScaleTo::create(0.1f, 1, 1));
}

// The reverse turn. Touch comes back only when the second half starts, 0.1 s in.
void Card::actionFuseru() {
    faceSprite->runAction(
        Sequence::create(ScaleTo::create(0.1f, 0, 1), CallFunc::create([this] { actionFuseru2(); })));
}

void Card::actionFuseru2() {
    touch = true;
    backSprite->runAction(ScaleTo::create(0.1f, 1, 1));
}

void Card::actionMove(Vec2 point, float scale, float angle, int order) {
    runAction(Sequence::create(DelayTime::create(order * kOrderDelay),
                               Spawn::create(MoveTo::create(0.1f, point), ScaleTo::create(0.1f, scale),
                                             RotateTo::create(0.1f, angle))));
}

void Card::startBlink() {
    whiteSprite->runAction(
        RepeatForever::create(Sequence::create(FadeTo::create(0.5f, 200), FadeTo::create(0.5f, 0))));
}

void Card::stopBlink() {
    // Stopping a fade leaves the opacity wherever it was, so it is set to 0 by hand. This also
    // cuts short the flash of dispYaku, which runs on the same sprite.
    whiteSprite->stopAllActions();
    whiteSprite->setOpacity(0);
}

void Card::holdHighlight() {
    // The blink has to stop first, or its next step would overwrite the steady opacity.
    whiteSprite->stopAllActions();
    whiteSprite->setOpacity(kHeldWhite);
}

void Card::setFocused(bool focused) {
    // Asking for the state the card is already in does nothing, so there is at most one frame. The
    // pointer doubles as the flag and is cleared once the frame is removed.
    if (focused == isFocused()) return;
    if (!focused) {
        removeChild(focusFrame, true);
        focusFrame = nullptr;
        return;
    }
    Ptr<DrawNode> frame = DrawNode::create();
    const Size s = getContentSize();
    // The outline runs 2 units outside the card with a transparent fill: a 100 by 150 card gets
    // corners at (-2, -2) and (102, 152).
    frame->drawPolygon({{-2, -2}, {s.width + 2, -2}, {s.width + 2, s.height + 2}, {-2, s.height + 2}},
                       Color4F{0, 0, 0, 0}, kFocusBorder, Color4F{1.0f, 0.84f, 0.2f, 1});
    addChild(frame, kFocusZ);
    focusFrame = frame.get();
}

void Card::black() {
    blackSprite->runAction(FadeTo::create(0.3f, 125));
}

void Card::blackClear() {
    blackSprite->runAction(FadeTo::create(0.3f, 0));
}

// Three timelines start together: the turn ends at 0.2 s, the flash runs from 0.5 to 0.9 s, and
// the whole card narrows from 1.5 to 1.6 s before it removes itself. Keep no bare pointer to the
// card past that point.
void Card::dispYaku() {
    actionMekuru();
    whiteSprite->runAction(
        Sequence::create(DelayTime::create(0.5f), FadeTo::create(0.2f, 200), FadeTo::create(0.2f, 0)));
    runAction(Sequence::create(DelayTime::create(1.5f), ScaleTo::create(0.1f, 0, 1), RemoveSelf::create()));
}

void Card::fadeout(float duration, float delay) {
    faceSprite->runAction(Sequence::create(DelayTime::create(delay), FadeOut::create(duration)));
}

// Touch goes off and stays off until the card is turned down or a caller sets it. The shadow, if
// asked for, comes after the face has swelled and settled, at 0.3 s.
void Card::actionOK(bool withShadow) {
    touch = false;
    ParticleSystem::addOneShot(this, "fire.plist", {getContentSize().width / 2, getContentSize().height / 2}, kFireZ);
    ActionList steps{ScaleTo::create(0.15f, 1.2f), ScaleTo::create(0.15f, 1.0f)};
    if (withShadow) steps.push_back(CallFunc::create([this] { drawShadow(); }));
    faceSprite->runAction(Sequence::create(std::move(steps)));
}

void Card::actionNG() {
    // Each step right is matched by one left, so after five rounds, 0.5 s in all, the face is back
    // where it began.
    faceSprite->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.05f, {3, 0}), MoveBy::create(0.05f, {-3, 0})), 5));
}

void Card::drawShadow() {
    // Drawn once per card: a second half-opaque layer would darken it from 50 to 75 percent.
    if (shadowDrawn) return;
    shadowDrawn = true;
    Ptr<DrawNode> shadow = DrawNode::create();
    const Size s = getContentSize();
    const Color4F fill{0, 0, 0, 0.5f};
    shadow->drawPolygon({{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}}, fill, 0, fill);
    addChild(shadow, kShadowZ);
}

// Scale is left alone, so a face still at zero width stays unseen even when made visible.
void Card::setUraOmote(bool back) {
    backSprite->setVisible(back);
    faceSprite->setVisible(!back);
}
