#pragma once
// What the balance report needs of a run's rounds, counted as they are played: a few kilobytes
// however long the run, in place of a line of JSON per round.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tools/sim/round_record.h"

namespace sim {

class RoundCounts {
public:
    // The rounds of one opponent at one level.
    struct Group {
        long long rounds = 0, won = 0, lost = 0, drawn = 0;
        long long matches = 0, matchesWon = 0; // finished matches
        std::string outcomes;                  // each finished match in order: W won, L lost
        std::map<int, long long> monWon, monLost; // mon of each round won / lost by the player
        std::map<int, long long> matchRounds, matchExp; // rounds and experience of each finished match
        long long finishedRoundExp = 0, finishedRounds = 0;
        std::map<std::string, long long> yakuPlayer, yakuComputer; // rounds ending with each yaku held
        // Per help that can come up in a round: rounds with it, won with it, without, won without.
        std::map<std::string, std::vector<long long>> helps;
        std::map<std::string, long long> sums; // favoured draws and koi-koi calls of either side
        std::map<int, long long> playerLevelAtEnd; // the player's level after each finished match
    };
    // One settings store, match after match: the match at whose end each player level was first
    // held.
    struct Store {
        int firstLevel = 0;
        std::vector<std::pair<int, long long>> reached;
    };

    // Rounds come in the order they were played; match numbers start at 1 with each store.
    void add(const RoundRecord& record);
    // Another run's counts, played after this one's (its matches follow these in `outcomes`).
    void merge(const RoundCounts& other);

    // The level every match started from (--player-level); 0 when the player levelled up freely.
    void setPlayerLevel(int level) { _playerLevel = level; }
    int playerLevel() const { return _playerLevel; }
    // Each match's rounds in play order, a short fingerprint of each round's record (four hex
    // digits): a twin run's rounds are the same as this run's where their prints match.
    const std::vector<std::string>& roundPrints() const { return _prints; }
    long long rounds() const { return _rounds; }
    long long matches() const { return _matches; }

    // `complete`: the run played everything it was asked to; a checkpoint of a run under way
    // says false.
    std::string toJson(bool complete) const;
    // Counts written by toJson; false (and `error` set) for anything else.
    static bool fromJson(const std::string& text, RoundCounts& out, bool& complete, std::string& error);

private:
    void finishMatch(const RoundRecord& last);

    std::map<std::pair<int, int>, Group> _groups; // by (opponent, level)
    std::vector<Store> _stores;
    std::vector<std::string> _prints; // per match, started or finished
    long long _rounds = 0, _matches = 0;
    int _playerLevel = 0;
    // The match under way.
    int _match = 0, _job = -2;
    long long _matchRounds = 0, _matchExp = 0;
};

} // namespace sim
