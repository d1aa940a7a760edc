// The turn machine: the start of a round, a card's capture or discard with its animation, the
// player's draw, the end of a turn and the change of sides.
#include <algorithm>
#include <cstddef>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "engine/services/random.h"
#include "match/card_table.h"
#include "match/draw_rules.h"
#include "match/enemy_rules.h"
#include "match/game_scene.h"
#include "platform/social_setting.h"
#include "progress/keys.h"
#include "progress/saturating.h"

using namespace yume;
namespace keys = progress::keys;

namespace {
constexpr float kDealDelay = 1.0f;
constexpr float kFirstMoveDelay = 3.0f;
constexpr float kDrawResolveDelay = 0.4f;
constexpr float kPlayedScale = 0.7f;
constexpr int kDrawnCardZ = 101;
constexpr int kBurstZ = 140;
constexpr float kHintRise = 10;
} // namespace

void GameScene::startGame() {
    AudioEngine::shared().playEffect("se_taiko.mp3");
    initGame();
    makeAllCard();
    _zOrderCounter = kZOrderCounterStart;
    dispHp();
    dispYakuReach();
    distribute();
    runAction(
        Sequence::create(DelayTime::create(kDealDelay), CallFunc::create([this] { distributeAction(); })));
    runAction(Sequence::create(DelayTime::create(kFirstMoveDelay), CallFunc::create([this] {
                                   searchFieldAkiPosition();
                                   searchYourCard();
                               })));
    saveCardList();
    progress::set(keys::kSaikai, 1);
    progress::flush();

    log("#### _torimo_flg %d", _torimo_flg);
    if (_torimo_flg > 0) {
        // One stored lucky flag serves one round; the member keeps it for this one.
        progress::set(keys::kTorimoFlg, progress::saturatingAdd(_torimo_flg, -1));
        progress::flush();
    }
}

void GameScene::searchYourCard() {
    downMask();
    for (const auto& card : _cardYourList) {
        if (!hasAvailableCard(match::cardMonth(card->getCardIdNo()))) continue;
        card->startBlink();
        card->runAction(MoveBy::create(0.2f, {0, kHintRise}));
    }
    _turn_phase = 1;
}

bool GameScene::hasAvailableCard(int month) const {
    return std::ranges::any_of(_cardFieldList,
                               [month](const Ptr<Card>& card) { return match::cardMonth(card->getCardIdNo()) == month; });
}

CardList GameScene::searchAvailableCard(int month) const {
    CardList matches;
    for (const auto& card : _cardFieldList)
        if (match::cardMonth(card->getCardIdNo()) == month) matches.push_back(card);
    return matches;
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

bool GameScene::takeOut(CardList& list, Card* card) {
    auto it = std::ranges::find_if(list, [card](const Ptr<Card>& c) { return c.get() == card; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

std::function<void()> GameScene::followUpForPhase() {
    switch (_turn_phase) {
    case 3:
        _turn_phase = 4;
        return [this] { nextCardPlayer(); };
    case 4:
    case 12:
        return [this] { turnFinish(); };
    case 11:
        return [this] { nextCardEnemy(); };
    default:
        // A move outside a turn (a resumed or broken state): end the turn rather than stall.
        log("#### followUp: unexpected phase %d", _turn_phase);
        return [this] { turnFinish(); };
    }
}

void GameScene::cardToAkiField() {
    Ptr<Card> card = _currentCard;
    if (!card) return;
    _zOrderCounter += 1;
    reorderChild(card, _zOrderCounter);
    AudioEngine::shared().playEffect("se_throw.mp3");
    const float angle = generateRotationValue();
    std::function<void()> followUp = followUpForPhase();
    card->runAction(
        Sequence::create(DelayTime::create(0.05f),
                         Spawn::create(MoveTo::create(0.1f, _akiPosition),
                                       ScaleTo::create(0.1f, kPlayedScale), RotateTo::create(0.2f, angle)),
                         CallFunc::create([this] { searchFieldAkiPosition(); }), DelayTime::create(0.2f),
                         CallFunc::create(std::move(followUp))));
}

void GameScene::cardToField() {
    Ptr<Card> card = _currentCard, target = _targetCard;
    if (!card || !target) return;
    _cardNowGetList.push_back(card);
    _cardNowGetList.push_back(target);
    const bool newYaku = checkYakuNow();

    const bool computer = _turn_phase > kLastPlayerPhase;
    CardList& got = computer ? _cardEnemyGetList : _cardYourGetList;
    for (const Ptr<Card>& c : {card, target}) {
        got.push_back(c);
        (computer ? enemyPile(c->rankPoint) : yourPile(c->rankPoint)).push_back(c);
    }
    const bool lucky = card->getCardIdNo() == match::kLuckyCard || target->getCardIdNo() == match::kLuckyCard;
    if (lucky) {
        if (computer) {
            _torimo_flg = 0;
            progress::set(keys::kTorimoFlg, 0);
            progress::flush();
        } else {
            if (match::capturedLuckyCard(_char_no, Random::shared())) _torimo_flg = 1;
            // Written whatever the draw gave: capturing 123 in a lucky round carries the luck
            // into the next round.
            progress::set(keys::kTorimoFlg, _torimo_flg);
            progress::flush();
        }
    }
    actionPostCard(card, target, kPlayedScale, newYaku, 0);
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
            burst->runAction(
                Sequence::create(DelayTime::create(0.3f),
                                 Spawn::create(Sequence::create(FadeIn::create(0.01f), FadeOut::create(0.4f)),
                                               ScaleBy::create(0.1f, 5)),
                                 RemoveSelf::create()));
        } else {
            log("#### actionPostCard: shuuchusen.png is missing");
        }
    }
    std::function<void()> sound = newYaku ? std::function<void()>([this] { actionSePost2(); })
                                          : std::function<void()>([this] { actionSePost1(); });
    std::function<void()> followUp = followUpForPhase();

    reorderChild(card, _zOrderCounter);
    ActionList steps{DelayTime::create(static_cast<float>(order) * 0.2f)};
    if (newYaku) {
        steps.push_back(ScaleTo::create(0.05f, 1.8f));
        steps.push_back(DelayTime::create(0.2f));
    }
    steps.push_back(
        Spawn::create(Sequence::create(MoveTo::create(0.1f, destination), CallFunc::create(std::move(sound))),
                      ScaleTo::create(0.1f, scale), RotateTo::create(0.3f, angle)));
    steps.push_back(DelayTime::create(0.2f));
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

void GameScene::nextCardPlayer() {
    log("##### nextCardPlayer %d", _char_no);
    if (_cardAllList.empty()) {
        // Eight cards stay in the stock in every round; an empty one means a broken table.
        log("#### nextCardPlayer: the stock is empty");
        turnFinish();
        return;
    }
    const match::PlayerDrawSetup setup{
        _enemy_level, _cardFieldList.size(), _koikoi_next_card_player_flg, _torimo_flg > 0, _player_hp,
        _hero_hp};
    size_t index = 0;
    if (match::playerDrawFavoured(setup, Random::shared())) {
        log("#####  オマケ %d", _char_no);
        ++_roundTally.favouredPlayerDraws;
        index = match::favouredPlayerDrawIndex(idsOf(_cardAllList), idsOf(_cardFieldList));
    } else {
        log("##### 通常 %d", _char_no);
    }
    Ptr<Card> card = _cardAllList[index];
    _cardAllList.erase(_cardAllList.begin() + static_cast<std::ptrdiff_t>(index));
    resolveDrawnCard(card, true);
    log("#### nextCardPlayer %d", static_cast<int>(_cardFieldList.size()));
}

void GameScene::resolveDrawnCard(Ptr<Card> card, bool playerChooses) {
    card->setVisible(true);
    reorderChild(card, kDrawnCardZ);
    card->actionMekuru();
    log("##### currentCard %d", card->getCardIdNo());

    _currentCard = card;
    const CardList matches = searchAvailableCard(match::cardMonth(card->getCardIdNo()));
    auto after = [this](std::function<void()> step) {
        runAction(Sequence::create(DelayTime::create(kDrawResolveDelay), CallFunc::create(std::move(step))));
    };
    if (matches.empty()) {
        _cardFieldList.push_back(card);
        after([this] { cardToAkiField(); });
        return;
    }
    if (matches.size() >= 2 && playerChooses) {
        for (const auto& m : matches)
            m->startBlink();
        _turn_phase = 5;
        return;
    }
    const int best = match::betterMatch(idsOf(matches));
    _targetCard =
        *std::ranges::find_if(matches, [best](const Ptr<Card>& m) { return m->getCardIdNo() == best; });
    takeOut(_cardFieldList, _targetCard.get());
    after([this] { cardToField(); });
}

void GameScene::turnFinish() {
    log("#### turnFinish %d", static_cast<int>(_cardFieldList.size()));
    checkYaku();
    dispYakuReach();
    if (!_yakuEffectList.empty()) {
        setAfterYakuShown([this] { decideKoikoi(); });
        showYaku();
    } else if (!_cardEnemyList.empty()) {
        turnChange();
    } else {
        showDraw();
    }
}

void GameScene::turnChange() {
    log("#### turnChange %d", static_cast<int>(_cardFieldList.size()));
    refreshCardList();
    saveCardList();
    _yaku_now_flg.fill(false);
    if (_turn_phase > kLastPlayerPhase) {
        allBlackClear();
        searchYourCard();
        _turn_phase = 1;
    } else {
        allBlack();
        enemyTurnStart();
    }
}

void GameScene::enemyTurnStart() {
    searchEnemyCard();
}
