#pragma once
// The small local pages the desktop host opens where the phone's host shows its own screens:
// the leaderboards and the advertisement wall.
#include <map>
#include <string>

namespace yume {

// The text with & < > " ' replaced by their character references.
std::string htmlEscape(const std::string& text);

// The best score of each board kept on this machine, one table row per board.
std::string rankingPage(const std::map<int, int>& bestScores);

// Says what the phone shows behind もっと遊ぶ and that the desktop has no such wall.
std::string wallPage();

} // namespace yume
