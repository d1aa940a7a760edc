#include "tools/sim/round_record.h"

#include <nlohmann/json.hpp>

namespace sim {

std::string RoundRecord::toJson() const {
    nlohmann::ordered_json j;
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

} // namespace sim
