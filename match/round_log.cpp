/*
 * Turns what a round reports into log lines, reading the events and the deal's result without
 * changing them. A batch of events is worded one by one in the order given, and a draw, the
 * wordiest kind, goes through a helper of its own. The deal has its own entry point, and both it
 * and the batch first check that the log has a receiver.
 */
#include "match/round_log.h"

#include "engine/core/log.h"

namespace match {

namespace {
// Serves both a draw and an empty stock, so the opening lines are the same for either. A computer
// draw with fieldBefore 8 and randomNo -1 logs its heading, the 8, the オマケ or 通常 line, the card
// and fieldAfter.
void logDraw(const Event& e) {
    if (e.computer) {
        yume::log("##### nextCardEnemy");
        yume::log("#####  _cardFieldList->count() %d", e.fieldBefore);
    } else {
        yume::log("##### nextCardPlayer %d", e.charNo);
    }
    // No card was drawn, so the card and field lines below must not be reached.
    if (e.kind == Event::Kind::StockEmpty) {
        yume::log(e.computer ? "#### nextCardEnemy: the stock is empty" : "#### nextCardPlayer: the stock is empty");
        return;
    }
    // A negative number skips both lines; 0 is still logged.
    if (e.randomNo >= 0) {
        if (e.bonus) yume::log("#####  _koikoi_next_card_enemy_flg %d", e.charNo);
        yume::log("#####  random_no %d", e.randomNo);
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
    // These kinds leave no line. Without a default case, compiler switch warnings can point out a
    // newly added kind.
    case Event::Kind::Landed:
    case Event::Kind::Asked:
    case Event::Kind::KoikoiCalled:
    case Event::Kind::Stopped:
    case Event::Kind::TurnChanged:
        return;
    }
}

void logDeal(const DealResult& deal) {
    if (!yume::Log::shared().hasReceivers()) return;
    yume::log("#### _char_no %d penalty_counter %d", deal.charNo, deal.levelPenalty);
    // One line per count, so 0 logs nothing.
    for (int i = 0; i < deal.stockRanOut; ++i)
        yume::log("#### deal: the stock ran out");
    for (const DealNote& note : deal.notes) {
        switch (note.kind) {
        case DealNote::Kind::FieldExchange: yume::log("### check3Cards delete %d", note.value); break;
        case DealNote::Kind::HandExchange: yume::log("### check3CardsTefuda delete %d", note.value); break;
        case DealNote::Kind::Stuck:
            yume::log("### three of a month left: nothing in the stock to exchange with");
            break;
        case DealNote::Kind::Reshuffled:
            yume::log("### three of a month after %d passes: reshuffling the stock", note.value);
            break;
        }
    }
    yume::log("#### %d %d", deal.yourCards, deal.enemyCards);
}

void logEvents(const Events& events) {
    // Checked once per batch, since logEvent itself does not check.
    if (!yume::Log::shared().hasReceivers()) return;
    for (const Event& e : events)
        logEvent(e);
}

} // namespace match
