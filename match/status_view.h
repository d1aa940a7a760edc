#pragma once
// What the match asks of the status overlay, which lives above the match in the game's layers.
class MatchStatusView {
  public:
    virtual ~MatchStatusView() = default;
    // Re-reads what the overlay shows (streak, records, opponent).
    virtual void updateStatus() = 0;
};
