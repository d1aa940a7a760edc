#pragma once
// A finished match stays due for its final result until the player leaves that result. Its last
// round is settled (a purse is empty) while "saikai" still says a match is under way: the round
// result leaves it so, and only leaving the final result (or its ending) clears it. A program that
// ends anywhere in between, killed on the last round's result, on the final result or during the
// ending, goes to that final result on the next launch, through the title as through a resume,
// and the item it shows is the one this match won.
namespace results {

// The store holds a match whose last round is settled but whose final result was not left yet.
bool finalResultDue();

// The final result (and the ending after it) has been seen: nothing of that match is due any
// more, its item neither. Flushed at once.
void finalResultLeft();

} // namespace results
