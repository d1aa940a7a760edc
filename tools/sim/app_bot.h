#pragma once
// The simulator's player outside the match: the title and its menus, the dialogs over it, the
// final result and the ending, all by the taps a person makes. Inside a match the match bot plays.
#include <string>
#include <string_view>

#include "engine/backends/headless/headless.h"
#include "tools/sim/player_bot.h"
#include "tools/sim/sim_options.h"

class TitleScene;
class ScoreScene;

namespace sim {

class AppBot {
public:
    AppBot(const Options& options, PlayerBot& matchBot);

    enum class Step { Acted, Waiting, Stuck };
    // Looks at the running screen and taps what a player would; Stuck when nothing it knows how
    // to tap can move the application on (`screen()` then says where).
    Step act(yume::Headless& headless);
    // The screen the application is on, in a few words.
    const std::string& screen() const { return _screen; }
    // How many times the screen changed: the run moves on while this grows.
    int screenChanges() const { return _screenChanges; }
    // Matches whose final result (and ending) are behind, back on the title.
    int completedMatches() const { return _completedMatches; }

private:
    Step onTitle(yume::Headless& headless, TitleScene& title);
    Step onVersionCheck(yume::Headless& headless, TitleScene& title);
    Step onLevelPanel(yume::Headless& headless, TitleScene& title);
    Step onFinalResult(yume::Headless& headless, ScoreScene& result);
    void enter(std::string_view screen);

    const Options& _o;
    PlayerBot& _matchBot;
    std::string _screen;
    int _screenChanges = 0;
    // The screen instance the bot last acted on, so each is counted and left once.
    const void* _seen = nullptr;
    bool _leaving = false;
    bool _matchEnding = false; // a final result seen, the title not yet back
    int _completedMatches = 0;
};

} // namespace sim
