#include "match/round_log.h"

#include "engine/core/log.h"

namespace match {

namespace {
void logDraw(const Event& e) {
    if (e.computer) {
        yume::log("##### nextCardEnemy");
        yume::log("#####  _cardFieldList->count() %d", e.fieldBefore);
    } else {
        yume::log("##### nextCardPlayer %d", e.charNo);
    }
    if (e.kind == Event::Kind::StockEmpty) {
        yume::log(e.computer ? "#### nextCardEnemy: the stock is empty" : "#### nextCardPlayer: the stock is empty");
        return;
    }
    if (e.favoured)
        yume::log("#####  オマケ %d", e.charNo);
    else
        yume::log("##### 通常 %d", e.charNo);
    yume::log("##### currentCard %d", e.card);
    yume::log(e.computer ? "#### nextCardEnemy %d" : "#### nextCardPlayer %d", e.fieldAfter);
}
} // namespace

void logEvent(const Event& e) {
    switch (e.kind) {
    case Event::Kind::Played:
        if (!e.computer) yume::log("######### temp_card %d", e.card);
        return;
    case Event::Kind::Took:
        yume::log("######### temp_card %d", e.target);
        return;
    case Event::Kind::Drew:
    case Event::Kind::StockEmpty:
        logDraw(e);
        return;
    case Event::Kind::HandEmpty:
        yume::log("#### searchEnemyCard: the computer's hand is empty");
        return;
    case Event::Kind::TurnEnded:
        yume::log("#### turnFinish %d", e.fieldBefore);
        return;
    case Event::Kind::Landed:
    case Event::Kind::Asked:
    case Event::Kind::KoikoiCalled:
    case Event::Kind::Stopped:
    case Event::Kind::TurnChanged:
        return;
    }
}

void logEvents(const Events& events) {
    if (!yume::Log::shared().hasReceivers()) return;
    for (const Event& e : events)
        logEvent(e);
}

} // namespace match
