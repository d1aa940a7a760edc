/*
 * Turns a finished round into a record and the record into one line of JSON. The snapshot combines
 * the round's state with the settings store as it stands at the call, so it has to be taken after
 * the round's results are stored and before the table is cleared. The caller adds the job, the
 * match and round numbers, and the winner's yaku, points and experience.
 */
#include "tools/sim/round_record.h"

#include <nlohmann/json.hpp>

#include "match/round/round.h"
#include "progress/keys.h"

namespace keys = progress::keys;

namespace sim {

namespace {
const char* handOrderName(match::HandOrder order) {
    switch (order) {
    case match::HandOrder::YakuMembersFirst: return "yaku_first";
    case match::HandOrder::SetFirst: return "set_first";
    // Leaves the switch to share the final return, which also covers a value outside the
    // enumeration.
    case match::HandOrder::Dealt: break;
    }
    return "dealt";
}
} // namespace

RoundRecord recordRound(const match::RoundState& state, int result) {
    RoundRecord r;
    r.charNo = progress::get(keys::kCharNo);
    r.level = progress::get(keys::kEnemyLevel);
    r.result = result == 1 ? "player" : result == 2 ? "computer" : "draw";
    // A draw leaves the captured list empty, as there is no winner whose cards could be reported.
    if (result != 0) r.captured = result == 2 ? state.enemyGet() : state.yourGet();
    r.heroHp = progress::get(keys::kHeroHp);
    r.playerHp = progress::get(keys::kPlayerHp);
    r.playerLevel = progress::get(keys::kPlayerLevel);
    r.expRemainPt = progress::getExpRemainPt();
    r.koikoiPlayer = state.tally.koikoiPlayer;
    r.koikoiComputer = state.tally.koikoiEnemy;
    r.favouredDrawsComputer = state.tally.favouredEnemyDraws;
    r.favouredDrawsPlayer = state.tally.favouredPlayerDraws;
    r.dealPlayerBrights = state.deal.brights;
    r.dealComputerHandicap = state.deal.penalty;
    r.dealSetKind = state.deal.setKind;
    r.dealHandOrder = handOrderName(state.deal.order);
    // Filled for both sides whoever won, unlike `yaku`, which stays empty unless the caller sets
    // it.
    r.yakuPlayer = match::yakuNames(state.yourGet());
    r.yakuComputer = match::yakuNames(state.enemyGet());
    return r;
}

std::string RoundRecord::toJson() const {
    // The ordered type writes keys in the order they are added here; the plain json type would
    // sort them by name.
    nlohmann::ordered_json j;
    // A single simulation has job -1, and its lines carry no job key.
    if (job >= 0) j["job"] = job;
    j["match"] = match;
    j["round"] = round;
    j["char_no"] = charNo;
    j["level"] = level;
    j["result"] = result;
    j["yaku"] = yaku;
    j["points"] = points;
    j["captured"] = captured;
    j["exp"] = exp;
    j["hero_hp"] = heroHp;
    j["player_hp"] = playerHp;
    j["player_level"] = playerLevel;
    j["exp_remain_pt"] = expRemainPt;
    j["koikoi_player"] = koikoiPlayer;
    j["koikoi_computer"] = koikoiComputer;
    // Derived from the handicap: 0 gives false, 3 gives true.
    j["rigged_deal"] = dealComputerHandicap > 0;
    j["deal_player_brights"] = dealPlayerBrights;
    j["deal_computer_handicap"] = dealComputerHandicap;
    j["deal_set_kind"] = dealSetKind;
    j["deal_hand_order"] = dealHandOrder;
    j["favoured_draws_computer"] = favouredDrawsComputer;
    j["favoured_draws_player"] = favouredDrawsPlayer;
    j["yaku_player"] = yakuPlayer;
    j["yaku_computer"] = yakuComputer;
    // Without an indent argument the dump contains no line breaks, which keeps one record to a
    // line.
    return j.dump();
}

} // namespace sim
