/*
 * Gathers round records into counts per opponent and level that can be merged and stored as JSON.
 * add() takes the records in playing order, because it keeps a running total for the current match
 * and passes it to finishMatch() when one side's HP runs out. Beside the groups it keeps one text
 * of round prints per match, and a list of stores that shows when the player reached each level.
 * merge() joins the counts of separate runs, and toJson() and fromJson() carry them through text.
 */
#include "tools/sim/round_counts.h"

#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace sim {

namespace {

// fromJson() refuses any other number, so it has to change when the layout stops being readable by
// the code below.
constexpr int kFormat = 1;

// The helps and calls that may come up in a round, as the report names them.
struct Lever {
    const char* name;
    bool (*cameUp)(const RoundRecord&);
};
// The names are keys both in a group's helps and in the JSON, so renaming one separates new counts
// from those already written.
const Lever kLevers[] = {
    {"rigged_deal", [](const RoundRecord& r) { return r.dealComputerHandicap > 0; }},
    {"favoured_draw_computer", [](const RoundRecord& r) { return r.favouredDrawsComputer > 0; }},
    {"koikoi_computer", [](const RoundRecord& r) { return r.koikoiComputer > 0; }},
    {"player_brights", [](const RoundRecord& r) { return r.dealPlayerBrights > 0; }},
    {"favoured_draw_player", [](const RoundRecord& r) { return r.favouredDrawsPlayer > 0; }},
    {"koikoi_player", [](const RoundRecord& r) { return r.koikoiPlayer > 0; }},
};

bool matchOver(const RoundRecord& r) { return r.heroHp < 1 || r.playerHp < 1; }

// Adds one per distinct name, however often it is listed: {"a", "b", "a"} counts a once and b
// once.
void countOnce(std::map<std::string, long long>& counts, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) {
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j) seen = names[j] == names[i];
        if (!seen) ++counts[names[i]];
    }
}

template <class Key>
void addAll(std::map<Key, long long>& into, const std::map<Key, long long>& from) {
    // A key missing from `into` starts at zero, so the two maps need not have the same keys.
    for (const auto& [key, n] : from) into[key] += n;
}

// Integer-keyed histograms as JSON objects (keys are strings there).
nlohmann::ordered_json histogramJson(const std::map<int, long long>& h) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [value, n] : h) j[std::to_string(value)] = n;
    return j;
}

// A key that is not a number makes stoi throw, which fromJson() turns into a failed read.
std::map<int, long long> histogramOf(const nlohmann::json& j) {
    std::map<int, long long> h;
    for (const auto& [key, n] : j.items()) h[std::stoi(key)] = n.get<long long>();
    return h;
}

// A round's record folded to 16 bits (FNV-1a over its JSON line), as four hex digits.
std::string roundPrint(const RoundRecord& r) {
    uint64_t h = 0xcbf29ce484222325ull;
    // Reading the characters as unsigned keeps bytes above 127 from being sign-extended into the
    // high bits. The multiplication wraps at 64 bits, as the hash expects.
    for (unsigned char c : r.toJson()) h = (h ^ c) * 0x100000001b3ull;
    char text[8];
    // XORs the four 16-bit quarters together: 0x0001000200040008 gives 1 ^ 2 ^ 4 ^ 8 = 15, printed
    // as "000f". The fixed width lets the prints of a match be joined without separators.
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>((h ^ (h >> 16) ^ (h >> 32) ^ (h >> 48)) & 0xffff));
    return text;
}

} // namespace

void RoundCounts::add(const RoundRecord& r) {
    // Must run before _job and _match are updated below, as it compares with the previous record.
    // A match of three rounds ends up as one text of 12 digits.
    if (r.job != _job || r.match != _match || _prints.empty()) _prints.emplace_back();
    _prints.back() += roundPrint(r);
    // A new job, or a match number lower than the last, means that play began again from a fresh
    // store. Matches 1, 1, 2 share a store; a 1 after that opens another, with this record's
    // player level as its first.
    if (r.job != _job || r.match < _match || _stores.empty()) {
        _stores.push_back(Store{r.playerLevel, {}});
        _job = r.job;
        _match = r.match;
        _matchRounds = _matchExp = 0;
    } else if (r.match != _match) {
        // The match before it never finished (it can only be the last of a run cut short).
        _match = r.match;
        _matchRounds = _matchExp = 0;
    }
    ++_rounds;
    Group& g = _groups[{r.charNo, r.level}];
    ++g.rounds;
    const bool won = r.result == "player";
    if (won) {
        // A histogram of round points: two wins at 5 points and one at 7 give {5: 2, 7: 1}. Draws
        // go into neither histogram.
        ++g.won;
        ++g.monWon[r.points];
    } else if (r.result == "computer") {
        ++g.lost;
        ++g.monLost[r.points];
    } else {
        ++g.drawn;
    }
    countOnce(g.yakuPlayer, r.yakuPlayer);
    countOnce(g.yakuComputer, r.yakuComputer);
    for (const Lever& lever : kLevers) {
        // Four counts: rounds where the help came up, how many of those were won, rounds where it
        // did not, and how many of those were won. Three rounds with it, two of them won, and one
        // lost without it give {3, 2, 1, 0}.
        std::vector<long long>& h = g.helps[lever.name];
        h.resize(4);
        const int at = lever.cameUp(r) ? 0 : 2;
        ++h[at];
        h[at + 1] += won;
    }
    g.sums["favoured_draws_computer"] += r.favouredDrawsComputer;
    g.sums["favoured_draws_player"] += r.favouredDrawsPlayer;
    g.sums["koikoi_computer"] += r.koikoiComputer;
    g.sums["koikoi_player"] += r.koikoiPlayer;
    ++_matchRounds;
    _matchExp += r.exp;
    // Comes last, so that the match totals already include its final round.
    if (matchOver(r)) finishMatch(r);
}

// Credits the whole match to the group of its last round. Expects add() to have opened a store,
// since it uses the last one.
void RoundCounts::finishMatch(const RoundRecord& last) {
    Group& g = _groups[{last.charNo, last.level}];
    // The match is won when heroHp is used up, even if playerHp is below 1 as well.
    const bool won = last.heroHp < 1;
    ++_matches;
    ++g.matches;
    g.matchesWon += won;
    g.outcomes += won ? 'W' : 'L';
    ++g.matchRounds[static_cast<int>(_matchRounds)];
    ++g.matchExp[static_cast<int>(_matchExp)];
    // Grows by finished matches only, unlike g.rounds, which also counts the rounds of a match
    // that was cut short.
    g.finishedRoundExp += _matchExp;
    g.finishedRounds += _matchRounds;
    ++g.playerLevelAtEnd[last.playerLevel];
    Store& store = _stores.back();
    // Every level passed gets an entry, not just the last. From first level 3, ending match 7 at
    // level 5 adds (4, 7) and (5, 7); a later match that ends at level 5 adds nothing.
    const int highest = store.reached.empty() ? store.firstLevel : store.reached.back().first;
    for (int level = highest + 1; level <= last.playerLevel; ++level) store.reached.emplace_back(level, last.match);
    _matchRounds = _matchExp = 0;
}

// The order of merging matters: outcomes, stores and prints are appended, while the other counts
// are summed.
void RoundCounts::merge(const RoundCounts& other) {
    // Zero stands for a level not set, so the first set level is kept and a differing one in
    // `other` is ignored.
    if (_playerLevel == 0) _playerLevel = other._playerLevel;
    for (const auto& [key, theirs] : other._groups) {
        Group& g = _groups[key];
        g.rounds += theirs.rounds;
        g.won += theirs.won;
        g.lost += theirs.lost;
        g.drawn += theirs.drawn;
        g.matches += theirs.matches;
        g.matchesWon += theirs.matchesWon;
        // "WL" merged with "W" becomes "WLW", so each side's matches stay together and in order.
        g.outcomes += theirs.outcomes;
        addAll(g.monWon, theirs.monWon);
        addAll(g.monLost, theirs.monLost);
        addAll(g.matchRounds, theirs.matchRounds);
        addAll(g.matchExp, theirs.matchExp);
        g.finishedRoundExp += theirs.finishedRoundExp;
        g.finishedRounds += theirs.finishedRounds;
        addAll(g.yakuPlayer, theirs.yakuPlayer);
        addAll(g.yakuComputer, theirs.yakuComputer);
        for (const auto& [name, counts] : theirs.helps) {
            std::vector<long long>& mine = g.helps[name];
            // A help new to this group starts as an empty list and needs its zeros before the sums
            // are added.
            mine.resize(counts.size());
            for (size_t i = 0; i < counts.size(); ++i) mine[i] += counts[i];
        }
        addAll(g.sums, theirs.sums);
        addAll(g.playerLevelAtEnd, theirs.playerLevelAtEnd);
    }
    _stores.insert(_stores.end(), other._stores.begin(), other._stores.end());
    _prints.insert(_prints.end(), other._prints.begin(), other._prints.end());
    _rounds += other._rounds;
    _matches += other._matches;
    // Whatever comes next starts a store of its own.
    _job = -2;
}

// `complete` is only passed through to the text; the counts do not decide it. The ordered JSON
// type keeps the keys in the order written here.
std::string RoundCounts::toJson(bool complete) const {
    nlohmann::ordered_json j;
    j["format"] = kFormat;
    j["complete"] = complete;
    j["player_level"] = _playerLevel;
    j["rounds"] = _rounds;
    j["matches"] = _matches;
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    for (const auto& [key, g] : _groups) {
        nlohmann::ordered_json o;
        o["char_no"] = key.first;
        o["level"] = key.second;
        o["rounds"] = g.rounds;
        o["won"] = g.won;
        o["lost"] = g.lost;
        o["drawn"] = g.drawn;
        o["matches"] = g.matches;
        o["matches_won"] = g.matchesWon;
        o["outcomes"] = g.outcomes;
        o["mon_won"] = histogramJson(g.monWon);
        o["mon_lost"] = histogramJson(g.monLost);
        o["match_rounds"] = histogramJson(g.matchRounds);
        o["match_exp"] = histogramJson(g.matchExp);
        o["finished_round_exp"] = g.finishedRoundExp;
        o["finished_rounds"] = g.finishedRounds;
        o["yaku_player"] = g.yakuPlayer;
        o["yaku_computer"] = g.yakuComputer;
        nlohmann::ordered_json helps = nlohmann::ordered_json::object();
        // Follows the order of kLevers and leaves out a help the group has no counts for.
        for (const Lever& lever : kLevers)
            if (auto it = g.helps.find(lever.name); it != g.helps.end()) helps[lever.name] = it->second;
        o["helps"] = helps;
        o["sums"] = g.sums;
        o["player_level_at_end"] = histogramJson(g.playerLevelAtEnd);
        groups.push_back(std::move(o));
    }
    j["groups"] = std::move(groups);
    nlohmann::ordered_json stores = nlohmann::ordered_json::array();
    for (const Store& s : _stores) stores.push_back({{"first_level", s.firstLevel}, {"reached", s.reached}});
    j["stores"] = std::move(stores);
    j["round_prints"] = _prints;
    return j.dump();
}

// On failure `out` is left empty and `error` says why. `complete` means something only when true
// is returned, as it may be set before a later field fails.
bool RoundCounts::fromJson(const std::string& text, RoundCounts& out, bool& complete, std::string& error) {
    out = RoundCounts();
    try {
        const nlohmann::json j = nlohmann::json::parse(text);
        if (j.at("format").get<int>() != kFormat) {
            error = "an unknown format";
            return false;
        }
        complete = j.at("complete").get<bool>();
        // A missing level reads as 0, which merge() treats as not set.
        out._playerLevel = j.value("player_level", 0); // absent from counts made before it
        out._rounds = j.at("rounds").get<long long>();
        out._matches = j.at("matches").get<long long>();
        for (const nlohmann::json& o : j.at("groups")) {
            Group& g = out._groups[{o.at("char_no").get<int>(), o.at("level").get<int>()}];
            g.rounds = o.at("rounds").get<long long>();
            g.won = o.at("won").get<long long>();
            g.lost = o.at("lost").get<long long>();
            g.drawn = o.at("drawn").get<long long>();
            g.matches = o.at("matches").get<long long>();
            g.matchesWon = o.at("matches_won").get<long long>();
            g.outcomes = o.at("outcomes").get<std::string>();
            g.monWon = histogramOf(o.at("mon_won"));
            g.monLost = histogramOf(o.at("mon_lost"));
            g.matchRounds = histogramOf(o.at("match_rounds"));
            g.matchExp = histogramOf(o.at("match_exp"));
            g.finishedRoundExp = o.at("finished_round_exp").get<long long>();
            g.finishedRounds = o.at("finished_rounds").get<long long>();
            g.yakuPlayer = o.at("yaku_player").get<std::map<std::string, long long>>();
            g.yakuComputer = o.at("yaku_computer").get<std::map<std::string, long long>>();
            g.helps = o.at("helps").get<std::map<std::string, std::vector<long long>>>();
            g.sums = o.at("sums").get<std::map<std::string, long long>>();
            g.playerLevelAtEnd = histogramOf(o.at("player_level_at_end"));
        }
        for (const nlohmann::json& s : j.at("stores"))
            out._stores.push_back(Store{s.at("first_level").get<int>(),
                                        s.at("reached").get<std::vector<std::pair<int, long long>>>()});
        // Prints are optional too: without them the list stays empty and the rest is still read.
        if (j.contains("round_prints")) out._prints = j.at("round_prints").get<std::vector<std::string>>();
    } catch (const std::exception& e) {
        // Drops the groups and stores read before the exception, so a half-read file never passes
        // for counts.
        out = RoundCounts();
        error = e.what();
        return false;
    }
    return true;
}

} // namespace sim
