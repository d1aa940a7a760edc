/*
 * Turns the argument list into an Options value, or into a message about what is wrong with it.
 * parseOptions walks the arguments once, and its two helper lambdas share the loop index, so
 * reading a value also moves the walk past it. A bad argument ends the walk at once; conflicts
 * between options are checked after it, when all of them are known. A non-empty error is the sole
 * sign of failure, and the options beside it may then be half filled.
 */
#include "tools/sim/sim_options.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace sim {

namespace {

// Stays well inside int, since parseOptions narrows the accepted number to int.
constexpr long long kMaxPlayerLevel = 9999;

// The whole text must be the number: for "12x" the parse stops at the x, short of the end, and the
// result is false. Empty text, a leading space or plus sign and a value too big for long long fail
// as well; a minus sign parses, so the caller checks the range.
bool toInt(const std::string& text, long long& out) {
    auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

// std::stod throws when it finds no number or one out of range, hence the catch. It also stops
// quietly at trailing text, so "0.5s" gives used 3 against a size of 4 and is refused, and it
// reads "nan" and "inf", which isfinite turns away.
bool toDouble(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Switches off each help named in the comma-separated list; the first unknown name, if any.
std::string leaveOut(const std::string& list, match::Helps& helps) {
    size_t start = 0;
    for (;;) {
        // For "lucky-draw,catch-up" the first comma is at 10, so the name is characters 0 to 9 and
        // the next search starts at 11. With no comma left, the name runs to the end of the list.
        const size_t comma = list.find(',', start);
        const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // rigged-deal and favoured-draws: both sides' at once.
        if (name == "rigged-deal") helps.playerBrights = helps.computerHandicap = false;
        else if (name == "player-brights") helps.playerBrights = false;
        else if (name == "computer-handicap") helps.computerHandicap = false;
        else if (name == "favoured-draws") helps.favouredDrawsPlayer = helps.favouredDrawsComputer = false;
        else if (name == "favoured-draws-player") helps.favouredDrawsPlayer = false;
        else if (name == "favoured-draws-computer") helps.favouredDrawsComputer = false;
        else if (name == "computer-koikoi-bonus") helps.computerKoikoiBonus = false;
        else if (name == "lucky-draw") helps.luckyDraw = false;
        else if (name == "catch-up") helps.catchUp = false;
        else return name.empty() ? std::string("(nothing)") : name;
        // An empty result means success, which is why an empty name is reported as "(nothing)" and
        // not as itself.
        if (comma == std::string::npos) return {};
        // After a trailing comma this equals the list's size, which find and substr both accept;
        // the next name is then empty and is refused.
        start = comma + 1;
    }
}

} // namespace

// Written by hand: a new option in parseOptions or a new name in leaveOut has to be added here
// too.
std::string usage() {
    return "usage: yumegatari-sim [--rounds N | --matches N] [--char C] [--level L] [--player-level N] [--seed S]\n"
           "    [--player greedy|random] [--koikoi never|always|random] [--resources DIR] [--writable DIR]\n"
           "    [--fresh] [--resume] [--trace] [--dump-saves DIR] [--jsonl FILE] [--counts FILE] [--step SECONDS|event] [--server URL]\n"
           "    [--app] [--jobs N] [--engine rules|scene]\n"
           "    [--game-speed normal|fast|fastest]\n"
           "    [--without player-brights,computer-handicap,rigged-deal,favoured-draws-player,\n"
           "               favoured-draws-computer,favoured-draws,computer-koikoi-bonus,lucky-draw,catch-up]\n";
}

ParseResult parseOptions(const std::vector<std::string>& args, const std::string& defaultResources) {
    ParseResult r;
    Options& o = r.options;
    o.resources = defaultResources;
    // Options alone can't tell whether --matches was given, because its default of 1 is also a
    // valid argument.
    bool sawRounds = false, sawMatches = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Takes the next argument whatever it looks like, so "--jsonl --trace" names a file
        // "--trace". The name reference was bound before the index moves, so messages still show
        // the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = name + ": missing value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Both bounds are included. The check is made in long long, before callers cast to int, so
        // a huge number is refused and not cut down.
        auto number = [&](long long lo, long long hi, long long& out) {
            std::string text;
            if (!value(text)) return false;
            if (!toInt(text, out) || out < lo || out > hi) {
                r.error = name + ": expected a whole number from " + std::to_string(lo) + " to " +
                          std::to_string(hi) + ", got '" + text + "'";
                return false;
            }
            return true;
        };
        long long n = 0;
        std::string text;
        if (name == "--rounds") {
            if (!number(1, 100000000, n)) return r;
            o.rounds = static_cast<int>(n);
            sawRounds = true;
        } else if (name == "--matches") {
            if (!number(1, 100000000, n)) return r;
            o.matches = static_cast<int>(n);
            sawMatches = true;
        } else if (name == "--char") {
            if (!number(1, 9999, n)) return r;
            o.charNo = static_cast<int>(n);
        } else if (name == "--level") {
            if (!number(1, 9, n)) return r;
            o.level = static_cast<int>(n);
        } else if (name == "--player-level") {
            if (!number(1, kMaxPlayerLevel, n)) return r;
            o.playerLevel = static_cast<int>(n);
        } else if (name == "--seed") {
            if (!value(text)) return r;
            unsigned long long s = 0;
            // Parsed as unsigned to cover all 64 bits, which toInt could not; a minus sign is
            // refused for an unsigned type. Seed 0 is a real seed, as the optional tells it from
            // none given.
            auto res = std::from_chars(text.data(), text.data() + text.size(), s);
            if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
                r.error = name + ": expected a non-negative whole number, got '" + text + "'";
                return r;
            }
            o.seed = s;
        } else if (name == "--player") {
            if (!value(text)) return r;
            if (text == "greedy") o.player = PlayerKind::Greedy;
            else if (text == "random") o.player = PlayerKind::Random;
            else {
                r.error = name + ": expected greedy or random, got '" + text + "'";
                return r;
            }
        } else if (name == "--koikoi") {
            if (!value(text)) return r;
            if (text == "never") o.koikoi = KoikoiPolicy::Never;
            else if (text == "always") o.koikoi = KoikoiPolicy::Always;
            else if (text == "random") o.koikoi = KoikoiPolicy::Random;
            else {
                r.error = name + ": expected never, always or random, got '" + text + "'";
                return r;
            }
        } else if (name == "--resources") {
            if (!value(o.resources)) return r;
        } else if (name == "--writable") {
            if (!value(o.writable)) return r;
        } else if (name == "--dump-saves") {
            if (!value(o.dumpSaves)) return r;
        } else if (name == "--jsonl") {
            if (!value(o.jsonl)) return r;
        } else if (name == "--counts") {
            if (!value(o.counts)) return r;
        } else if (name == "--app") {
            o.app = true;
        } else if (name == "--resume") {
            o.resume = true;
        } else if (name == "--fresh") {
            o.fresh = true;
        } else if (name == "--server") {
            if (!value(o.server)) return r;
        } else if (name == "--trace") {
            o.trace = true;
        } else if (name == "--step") {
            if (!value(text)) return r;
            double seconds = 0;
            if (text == "event") {
                o.eventStep = true;
            } else if (toDouble(text, seconds) && seconds > 0 && seconds <= 1) {
                o.step = seconds;
            } else {
                r.error = name + ": expected seconds between 0 and 1, or event, got '" + text + "'";
                return r;
            }
        } else if (name == "--engine") {
            if (!value(text)) return r;
            if (text == "scene") o.engine = Engine::Scene;
            else if (text == "rules") o.engine = Engine::Rules;
            else {
                r.error = name + ": expected rules or scene, got '" + text + "'";
                return r;
            }
        } else if (name == "--game-speed") {
            if (!value(text)) return r;
            if (text == "normal") o.gameSpeed = progress::GameSpeed::Normal;
            else if (text == "fast") o.gameSpeed = progress::GameSpeed::Fast;
            else if (text == "fastest") o.gameSpeed = progress::GameSpeed::Fastest;
            else {
                r.error = name + ": expected normal, fast or fastest, got '" + text + "'";
                return r;
            }
        } else if (name == "--without") {
            if (!value(text)) return r;
            // Names are only ever switched off, so repeated --without options add up.
            if (std::string bad = leaveOut(text, o.helps); !bad.empty()) {
                r.error = name + ": expected player-brights, computer-handicap, rigged-deal (both), "
                                 "favoured-draws-player, favoured-draws-computer, favoured-draws (both), "
                                 "computer-koikoi-bonus, lucky-draw or catch-up, got '" + bad + "'";
                return r;
            }
        } else if (name == "--jobs") {
            // Here 0 is a valid request: one process per core.
            if (!number(0, 1024, n)) return r;
            o.jobs = static_cast<int>(n);
        } else if (name == "--help" || name == "-h") {
            // The walk goes on, so a bad argument after --help still sets an error.
            o.help = true;
        } else {
            r.error = name + ": unknown option";
            return r;
        }
    }
    // A level above 0 means the option was given, because its parser refuses 0. These checks
    // overwrite one another, so the last conflict found is the one reported: --app with
    // --player-level 5 and --engine rules ends with the message about the engine.
    if (o.app && o.playerLevel > 0) r.error = "--player-level: not with --app (the title starts its matches)";
    if (sawRounds && sawMatches) r.error = "--rounds and --matches: give one of them";
    if (o.engine == Engine::Rules) {
        // The rules engine plays matches alone, in memory: nothing of the application or its files.
        for (auto [given, option] : {std::pair{o.app, "--app"}, std::pair{o.resume, "--resume"},
                                     std::pair{!o.dumpSaves.empty(), "--dump-saves"},
                                     std::pair{!o.server.empty(), "--server"}})
            if (given) r.error = std::string(option) + ": not with --engine rules";
    }
    // Clears the default of 1, so "--rounds 50" leaves rounds 50 and matches 0, with a single
    // limit in force.
    if (sawRounds) o.matches = 0;
    return r;
}

} // namespace sim
