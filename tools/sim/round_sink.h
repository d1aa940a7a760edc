#pragma once
// Where a run's finished rounds go: a JSON line each (--jsonl) and the running counts (--counts),
// whichever were asked for. The counts file is rewritten whole, atomically, about once a second
// while the run plays (marked incomplete, so a report can follow it) and at its end.
#include <chrono>
#include <fstream>
#include <string>

#include "tools/sim/round_counts.h"
#include "tools/sim/round_record.h"

namespace sim {

class RoundSink {
public:
    // False, with one line on stderr naming the option, when a file cannot be written.
    // `playerLevel`: the level every match starts from, 0 when it is not held.
    bool open(const std::string& jsonlPath, const std::string& countsPath, int playerLevel);
    void add(const RoundRecord& record);
    // The last write of the counts; `complete` when the run played all it was asked to. False
    // when a file could not be written.
    bool finish(bool complete);

private:
    bool writeCounts(bool complete);

    std::ofstream _jsonl;
    std::string _countsPath;
    RoundCounts _counts;
    std::chrono::steady_clock::time_point _lastCheckpoint;
};

} // namespace sim
