// The turn machine: the start of a round, a card's capture or discard with its animation, the
// player's draw, the end of a turn and the change of sides.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <optional>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "match/round/card_table.h"
#include "match/round_log.h"
#include "match/game_scene.h"
#include "platform/social_setting.h"
#include "match/match_store.h"

using namespace yume;

namespace {
constexpr float kDealDelay = 1.0f;
// Counted from the same moment as kDealDelay, since startGame starts both waits together: before
// pacing, the first move opens 2 s after distributeAction begins.
constexpr float kFirstMoveDelay = 3.0f;
constexpr float kDrawResolveDelay = 0.4f;
constexpr float kPlayedScale = 0.7f;
// A drawn card is raised to this level only until it lands; the landing gives it the next
// _zOrderCounter value instead.
constexpr int kDrawnCardZ = 101;
constexpr int kBurstZ = 140;
constexpr float kHintRise = 10;
} // namespace

// Sets up and deals a round at once, then leaves two timers on the scene: one for the deal's
// animation, one for the opening of the first turn. The code below the timers runs before either
// fires, so the cards are saved as dealt, with the first NextTurn not yet played.
void GameScene::startGame() {
    AudioEngine::shared().playEffect("se_taiko.mp3");
    initGame();
    roundStarting();
    makeAllCard();
    _zOrderCounter = kZOrderCounterStart;
    dispHp();
    dispYakuReach();
    distribute();
    runAction(
        Sequence::create(DelayTime::create(paced(kDealDelay)), CallFunc::create([this] { distributeAction(); })));
    // The free slot is looked for only now because the search tests the field cards' boxes where
    // they lie at that moment. NextTurn comes before searchYourCard, so the hints are worked out
    // for the turn that has just opened.
    runAction(Sequence::create(DelayTime::create(paced(kFirstMoveDelay)), CallFunc::create([this] {
                                   searchFieldAkiPosition();
                                   play(match::PlayKind::NextTurn);
                                   searchYourCard();
                               })));
    saveCardList();
    match::stored::markRoundInPlay();

    log("#### _torimo_flg %d", state().torimo);
    match::stored::storeLuckyFlagAfterDeal(_round);
}

// Marks the hand cards that the round says have a match. The rise is relative to where a card
// stands, and refreshCardList later sends the hand to absolute places, which takes the rise back.
void GameScene::searchYourCard() {
    downMask();
    for (const auto& card : _cardYourList) {
        if (!_round.hasMatch(card->getCardIdNo())) continue;
        card->startBlink();
        card->runAction(MoveBy::create(0.2f, {0, kHintRise}));
    }
}

void GameScene::stopAllBlinkYourCard() {
    for (const auto& card : _cardYourList)
        card->stopBlink();
}

void GameScene::stopAllBlinkFieldCard() {
    for (const auto& card : _cardFieldList)
        card->stopBlink();
}

void GameScene::allBlack() {
    for (const auto& card : _cardYourList)
        card->black();
}

void GameScene::allBlackClear() {
    for (const auto& card : _cardYourList)
        card->blackClear();
}

// Passes a move to the round and leaves what happened in _events for the caller. A refused move
// empties _events, so lastEvent then returns null and no caller acts on the events of an earlier
// move. After an accepted one the rules' shared random state is set to the round's, so that both
// continue from the same point.
bool GameScene::play(match::PlayKind kind, int card) {
    if (!_round.apply({kind, card}, _events)) {
        _events.clear();
        return false;
    }
    match::logEvents(_events);
    match::rulesRandom() = state().random;
    return true;
}

// Gives the first event of that kind, or null. The pointer leads into _events, so it must not be
// kept past the next play() or into a delayed callback.
const match::Event* GameScene::lastEvent(match::Event::Kind kind) const {
    auto it = std::ranges::find_if(_events, [kind](const match::Event& e) { return e.kind == kind; });
    return it == _events.end() ? nullptr : &*it;
}

// Chooses what follows a landing by the phase at the time of the call, not when the animation
// ends. Callers must therefore have played Land first: a phase that asks for a draw leads to the
// draw, any other to turnFinish.
std::function<void()> GameScene::followUpAfterLanding() {
    switch (state().phase) {
    case match::Phase::PlayerDraws:
        return [this] { nextCardPlayer(); };
    case match::Phase::ComputerDraws:
        return [this] { nextCardEnemy(); };
    default:
        break;
    }
    return [this] { turnFinish(); };
}

// Lays the current card on the free slot. Before pacing, the follow-up comes after 0.05 + 0.2 +
// 0.2 = 0.45 s, as the Spawn lasts as long as its longest part, the 0.2 s turn.
void GameScene::cardToAkiField() {
    Ptr<Card> card = _currentCard;
    if (!card) return;
    _zOrderCounter += 1;
    reorderChild(card, _zOrderCounter);
    AudioEngine::shared().playEffect("se_throw.mp3");
    const float angle = generateRotationValue();
    // A refusal is only logged: the card still moves, and the follow-up is picked from whatever
    // phase the round is in.
    if (!play(match::PlayKind::Land))
        log("#### cardToAkiField: no card to land (%s)", match::phaseName(state().phase));
    std::function<void()> followUp = followUpAfterLanding();
    card->runAction(
        Sequence::create(DelayTime::create(turnPaced(0.05f)),
                         Spawn::create(MoveTo::create(turnPaced(0.1f), _akiPosition),
                                       ScaleTo::create(turnPaced(0.1f), kPlayedScale),
                                       RotateTo::create(turnPaced(0.2f), angle)),
                         CallFunc::create([this] { searchFieldAkiPosition(); }), DelayTime::create(turnPaced(0.2f)),
                         CallFunc::create(std::move(followUp))));
}

// Lands the current card on its target. Land has to be played before actionPostCard, which picks
// the follow-up from the resulting phase.
void GameScene::cardToField() {
    Ptr<Card> card = _currentCard, target = _targetCard;
    if (!card || !target) return;
    if (!play(match::PlayKind::Land))
        log("#### cardToField: no card to land (%s)", match::phaseName(state().phase));
    // Null when Land was refused, hence the checks below; the card is then shown landing without a
    // new yaku.
    const match::Event* landed = lastEvent(match::Event::Kind::Landed);
    syncLists();
    if (landed && landed->storeLucky) match::stored::storeLuckyFlag(state().torimo);
    actionPostCard(card, target, kPlayedScale, landed && landed->newYaku, 0);
}

void GameScene::actionPostCard(Card* card, Card* target, float scale, bool newYaku, int order) {
    if (!card || !target) return;
    _zOrderCounter += 1;
    const Vec2 destination = target->getPosition();
    const float angle = generateRotationValue();

    if (newYaku) {
        Ptr<Sprite> burst = Sprite::createWithSpriteFrameName("shuuchusen.png");
        if (!burst) burst = Sprite::create("shuuchusen.png");
        if (burst) {
            burst->setPosition(destination.x, destination.y + 25);
            burst->setScale(0.5f);
            burst->setOpacity(0);
            addChild(burst, kBurstZ);
            // With order 0 the flash starts at 0.3 s, just before the card arrives at 0.25 + 0.1 =
            // 0.35 s. It grows from 0.5 to 2.5 and takes itself off the scene when it has faded.
            burst->runAction(
                Sequence::create(DelayTime::create(turnPaced(0.3f)),
                                 Spawn::create(Sequence::create(FadeIn::create(turnPaced(0.01f)),
                                                                FadeOut::create(turnPaced(0.4f))),
                                               ScaleBy::create(turnPaced(0.1f), 5)),
                                 RemoveSelf::create()));
        } else {
            log("#### actionPostCard: shuuchusen.png is missing");
        }
    }
    std::function<void()> sound = newYaku ? std::function<void()>([this] { actionSePost2(); })
                                          : std::function<void()>([this] { actionSePost1(); });
    std::function<void()> followUp = followUpAfterLanding();

    reorderChild(card, _zOrderCounter);
    ActionList steps{DelayTime::create(turnPaced(static_cast<float>(order) * 0.2f))};
    if (newYaku) {
        steps.push_back(ScaleTo::create(turnPaced(0.05f), 1.8f));
        steps.push_back(DelayTime::create(turnPaced(0.2f)));
    }
    // The sound is in sequence with the move alone, so it is heard as the card arrives, while the
    // turn goes on for another 0.2 s.
    steps.push_back(Spawn::create(
        Sequence::create(MoveTo::create(turnPaced(0.1f), destination), CallFunc::create(std::move(sound))),
        ScaleTo::create(turnPaced(0.1f), scale), RotateTo::create(turnPaced(0.3f), angle)));
    steps.push_back(DelayTime::create(turnPaced(0.2f)));
    steps.push_back(CallFunc::create(std::move(followUp)));
    card->runAction(Sequence::create(std::move(steps)));
}

void GameScene::actionSePost1() {
    AudioEngine::shared().playEffect("se_slap.mp3");
}

void GameScene::actionSePost2() {
    AudioEngine::shared().playEffect("se_slap2.mp3");
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { actionVibe(); })));
}

void GameScene::actionVibe() {
    if (_enable_vibe) SocialSetting::vibe();
}

// The result of play() needs no check: a refused draw leaves no Drew event, and without one the
// turn is ended.
void GameScene::nextCardPlayer() {
    play(match::PlayKind::Draw);
    const match::Event* drew = lastEvent(match::Event::Kind::Drew);
    if (!drew) {
        turnFinish();
        return;
    }
    presentDrawnCard(*drew);
}

// Turns the drawn card over and starts what the round has resolved for it. The card becomes
// _currentCard, which is the one that cardToAkiField and cardToField land.
void GameScene::presentDrawnCard(const match::Event& draw) {
    syncLists();
    Ptr<Card> card = spriteOf(draw.card);
    if (!card) return;
    card->setVisible(true);
    reorderChild(card, kDrawnCardZ);
    card->actionMekuru(turnPaced(1));

    _currentCard = card;
    auto after = [this](std::function<void()> step) {
        runAction(Sequence::create(DelayTime::create(turnPaced(kDrawResolveDelay)), CallFunc::create(std::move(step))));
    };
    // Discard and Capture go on by themselves after the delay. Choose sets no timer here and
    // leaves the next step to offerChoice. For Capture the target must be set first, as
    // cardToField returns without doing anything when it is null.
    switch (draw.resolution) {
    case match::Resolution::Discard:
        after([this] { cardToAkiField(); });
        return;
    case match::Resolution::Choose:
        offerChoice(card.get());
        return;
    case match::Resolution::Capture:
        _targetCard = spriteOf(state().target);
        after([this] { cardToField(); });
        return;
    }
}

void GameScene::turnFinish() {
    // Returning here also protects the read of _events.front() below, because a refused move
    // leaves the list empty.
    if (!play(match::PlayKind::EndTurn)) {
        log("#### turnFinish: the turn is not over (%s)", match::phaseName(state().phase));
        return;
    }
    const match::TurnEnd end = _events.front().end;
    dispYakuReach();
    switch (end) {
    // The names and the callback are in place before showYaku starts; the koi-koi decision waits
    // in that callback.
    case match::TurnEnd::Announce:
        queueAnnouncements();
        setAfterYakuShown([this] { decideKoikoi(); });
        showYaku();
        return;
    case match::TurnEnd::NextTurn:
        turnChange();
        return;
    case match::TurnEnd::Drawn:
        showDraw();
        return;
    }
}

// Turns each announced index into a picture name, 3 into "yaku_3.png", and appends it to what the
// list already holds.
void GameScene::queueAnnouncements() {
    for (int index : state().announcements) {
        char name[32];
        std::snprintf(name, sizeof name, "yaku_%d.png", index);
        _yakuEffectList.push_back(name);
    }
}

// Tidies and saves the table before NextTurn is played, so the save shows the position between the
// two turns. Only after NextTurn does computerMoving() tell whose turn begins: the player's hand
// is then cleared and hinted, or darkened while the computer plays.
void GameScene::turnChange() {
    log("#### turnChange %d", static_cast<int>(_cardFieldList.size()));
    refreshCardList();
    saveCardList();
    if (!play(match::PlayKind::NextTurn)) {
        log("#### turnChange: no turn to change (%s)", match::phaseName(state().phase));
        return;
    }
    if (!state().computerMoving()) {
        allBlackClear();
        searchYourCard();
    } else {
        allBlack();
        enemyTurnStart();
    }
}

void GameScene::enemyTurnStart() {
    searchEnemyCard();
}
