// The player's open choice between two field cards of one month, as the table shows it: the
// waiting card held up and lit above the veil, the two takeable cards blinking, and a line saying
// to pick one; and the light cue for a touch the table cannot take at the moment.
#include "engine/core/log.h"
#include "match/game_scene.h"

using namespace yume;

namespace {
constexpr int kWaitingCardZ = 145; // above the hand's veil
constexpr int kChoiceLineZ = 205;
constexpr float kChoiceLineFontSize = 12;
} // namespace

const char* const GameScene::kChoiceLine = "場の光っている二枚から一枚を選んでください";

void GameScene::offerChoice(Card* waiting) {
    if (!waiting) return;
    for (const int id : _round.matchesOf(waiting->getCardIdNo()))
        if (Card* match = spriteOf(id)) match->startBlink();
    reorderChild(waiting, kWaitingCardZ);
    waiting->holdHighlight();
    if (!_choiceLine) {
        _choiceLine = Label::createWithTTF(kChoiceLine, "", kChoiceLineFontSize);
        _choiceLine->setColor({255, 255, 255});
        _choiceLine->enableShadow({0, 0, 0, 255}, {1, -1});
        _choiceLine->setAnchorPoint({0.5f, 0.5f});
        addChild(_choiceLine, kChoiceLineZ);
    }
    _choiceLine->setPosition(_winW / 2, kChoiceLineY);
    _choiceLine->setVisible(true);
}

void GameScene::closeChoice() {
    if (_currentCard) _currentCard->stopBlink();
    stopAllBlinkFieldCard();
    if (_choiceLine) _choiceLine->setVisible(false);
}

bool GameScene::choiceLineShown() const { return _choiceLine && _choiceLine->isVisible(); }

void GameScene::cueNotNow(Card* touched) {
    if (!touched) return;
    log("#### touch not taken now (%s)", match::phaseName(state().phase));
    touched->actionNG();
}
