#pragma once
// What the round result overlay needs from the match scene. The match scene sits above the
// results in the game's layers, so it implements this and hands itself to ScoreLayer::create.
#include <string>
#include <vector>

// The yaku of the winner's captured cards, as the scoring names and values them.
struct RoundYaku {
    std::vector<std::string> names;  // in yaku order
    std::vector<std::string> values; // "%d文" per yaku, same order as the names
    int total = 0;                   // the round's points in mon
};

class RoundResultSource {
  public:
    virtual ~RoundResultSource() = default;

    // 1 when the player won the round, 2 when the computer did.
    virtual int roundResult() const = 0;
    // Card ids of the winner's captured cards, in the order they were taken.
    virtual std::vector<int> winnerCardIds() const = 0;
    // makeYakuString and makeYakuPoint of the winner's captured cards. The overlay asks once per
    // round: the scoring records its per-match tallies at that moment, unflushed, and the
    // overlay's settlement stores them with the rest of the round in one write.
    virtual RoundYaku winnerYaku() = 0;
    // The round's experience (calExp).
    virtual int roundExp() const = 0;

    // The confetti of a won match (makeKamifubuki).
    virtual void makeKamifubuki() = 0;
    // The yaku button of the menu-button overlay, hidden while the result is up.
    virtual void setYakuButtonVisible(bool visible) = 0;
    // The match scene's own touch handling (off while the result is up).
    virtual void setMatchTouchEnabled(bool enabled) = 0;

    // The next round in the same scene.
    virtual void restart() = 0;
    // The match is over: on to the final result.
    virtual void finishGame() = 0;
};
