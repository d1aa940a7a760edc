/*
 * Flattens a finished round into a record and converts that record to and from one line of JSON.
 * recordRound takes part of its values from the round's state and part from the settings store, so
 * its result depends on when it is called. It leaves the job, match and round numbers, the
 * winner's yaku, the points and the experience at their defaults for the caller to fill in. toJson
 * and fromJson share their key names by hand: a key renamed in one has to be renamed in the other.
 */
#include "tools/sim/round_record.h"

#include <nlohmann/json.hpp>

#include "match/round/round.h"
#include "progress/keys.h"

namespace keys = progress::keys;

namespace sim {

namespace {
// With no default label a compiler can warn when an enumerator is added; a value without its own
// case falls out to "dealt".
const char* handOrderName(match::HandOrder order) {
    switch (order) {
    case match::HandOrder::YakuMembersFirst: return "yaku_first";
    case match::HandOrder::SetFirst: return "set_first";
    case match::HandOrder::Dealt: break;
    }
    return "dealt";
}
} // namespace

// Level, hit points and experience left come from the settings store, not from `state`. A caller
// that settles the round first gets the values after the settlement.
RoundRecord recordRound(const match::RoundState& state, int result) {
    RoundRecord r;
    r.charNo = progress::get(keys::kCharNo);
    r.level = progress::get(keys::kEnemyLevel);
    r.result = result == 1 ? "player" : result == 2 ? "computer" : "draw";
    // A draw has no winner, so `captured` stays empty.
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
    // Filled for both sides even in a draw, unlike `yaku`.
    r.yakuPlayer = match::yakuNames(state.yourGet());
    r.yakuComputer = match::yakuNames(state.enemyGet());
    return r;
}

std::string RoundRecord::toJson() const {
    // The ordered type keeps the keys in the order they are set here; the plain one would sort
    // them by name.
    nlohmann::ordered_json j;
    // Left out for a lone simulation; fromJson then falls back to -1.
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
    // Derived from the handicap, so 2 gives true and 0 gives false. fromJson does not read it
    // back.
    j["rigged_deal"] = dealComputerHandicap > 0;
    j["deal_player_brights"] = dealPlayerBrights;
    j["deal_computer_handicap"] = dealComputerHandicap;
    j["deal_set_kind"] = dealSetKind;
    j["deal_hand_order"] = dealHandOrder;
    j["favoured_draws_computer"] = favouredDrawsComputer;
    j["favoured_draws_player"] = favouredDrawsPlayer;
    j["yaku_player"] = yakuPlayer;
    j["yaku_computer"] = yakuComputer;
    return j.dump();
}

bool RoundRecord::fromJson(const std::string& line, RoundRecord& out) {
    // With exceptions off, malformed text yields a discarded value, which is not an object and is
    // refused just below.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return false;
    try {
        // Filled in a local, so `out` is untouched when a later key is missing or has the wrong
        // type: at() and get() throw, and the handler returns false.
        RoundRecord r;
        r.job = j.value("job", -1);
        r.match = j.at("match").get<int>();
        r.round = j.at("round").get<int>();
        r.charNo = j.at("char_no").get<int>();
        r.level = j.at("level").get<int>();
        r.result = j.at("result").get<std::string>();
        r.yaku = j.at("yaku").get<std::vector<std::string>>();
        r.points = j.at("points").get<int>();
        r.captured = j.at("captured").get<std::vector<int>>();
        r.exp = j.at("exp").get<int>();
        r.heroHp = j.at("hero_hp").get<int>();
        r.playerHp = j.at("player_hp").get<int>();
        r.playerLevel = j.at("player_level").get<int>();
        r.expRemainPt = j.at("exp_remain_pt").get<int>();
        r.koikoiPlayer = j.at("koikoi_player").get<int>();
        r.koikoiComputer = j.at("koikoi_computer").get<int>();
        r.dealPlayerBrights = j.at("deal_player_brights").get<int>();
        r.dealComputerHandicap = j.at("deal_computer_handicap").get<int>();
        r.dealSetKind = j.at("deal_set_kind").get<int>();
        r.dealHandOrder = j.at("deal_hand_order").get<std::string>();
        r.favouredDrawsComputer = j.at("favoured_draws_computer").get<int>();
        r.favouredDrawsPlayer = j.at("favoured_draws_player").get<int>();
        r.yakuPlayer = j.at("yaku_player").get<std::vector<std::string>>();
        r.yakuComputer = j.at("yaku_computer").get<std::vector<std::string>>();
        out = std::move(r);
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return true;
}

} // namespace sim
