// The computer's turn: its hand card, then its draw, both chosen by the round and shown here.
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "match/game_scene.h"

using namespace yume;

namespace {
constexpr float kEnemyMoveDelay = 0.5f;
constexpr int kEnemyPlayedZ = 60;
} // namespace

float GameScene::turnPaced(float seconds) const {
    // The pace setting shortens or stretches only the computer's moves; on the player's turn the
    // seconds come back unchanged.
    return state().computerMoving() ? paced(seconds) : seconds;
}

void GameScene::searchEnemyCard() {
    searchFieldAkiPosition();
    // The event is looked up only after an accepted play, so a refused play and a play without a
    // Played event both end in turnFinish().
    const match::Event* played =
        play(match::PlayKind::ComputerCard) ? lastEvent(match::Event::Kind::Played) : nullptr;
    if (!played) {
        turnFinish();
        return;
    }
    syncLists();
    Ptr<Card> card = spriteOf(state().current);
    if (!card) return;
    _currentCard = card;
    reorderChild(card, kEnemyPlayedZ);
    card->actionMekuru(paced(1));
    std::function<void()> step;
    if (played->resolution == match::Resolution::Capture) {
        // The target is set before the step is queued, as cardToField() runs later with no
        // arguments. A discard has no target and looks for a free slot instead.
        _targetCard = spriteOf(state().target);
        step = [this] { cardToField(); };
    } else {
        step = [this] { cardToAkiField(); };
    }
    // The step waits half a paced second, so the card is seen turning before it leaves for the
    // field.
    runAction(Sequence::create(DelayTime::create(paced(kEnemyMoveDelay)), CallFunc::create(std::move(step))));
}

void GameScene::nextCardEnemy() {
    play(match::PlayKind::Draw);
    // The event, not the result of play(), tells whether a card was drawn; without one the turn
    // ends here.
    const match::Event* drew = lastEvent(match::Event::Kind::Drew);
    if (!drew) {
        turnFinish();
        return;
    }
    presentDrawnCard(*drew);
}
