/*
 * Passes each finished round to a JSON lines file, to running counts, or to both; an empty path
 * turns that output off. open comes before the first add, and finish closes the lines and writes
 * the counts a last time.
 */
#include "tools/sim/round_sink.h"

#include <iostream>

#include "engine/services/files.h"

namespace sim {

namespace {
constexpr auto kCheckpointEvery = std::chrono::seconds(1);
}

bool RoundSink::open(const std::string& jsonlPath, const std::string& countsPath, int playerLevel) {
    _counts.setPlayerLevel(playerLevel);
    if (!jsonlPath.empty()) {
        _jsonl.open(jsonlPath, std::ios::trunc);
        if (!_jsonl) {
            std::cerr << "yumegatari-sim: --jsonl: cannot write " << jsonlPath << "\n";
            return false;
        }
    }
    _countsPath = countsPath;
    _lastCheckpoint = std::chrono::steady_clock::now();
    // Writing empty counts now makes a bad path fail before any round is played.
    return _countsPath.empty() || writeCounts(false);
}

void RoundSink::add(const RoundRecord& record) {
    // Flushed line by line, so a killed run keeps its rounds.
    if (_jsonl.is_open()) _jsonl << record.toJson() << std::endl;
    if (_countsPath.empty()) return;
    _counts.add(record);
    // The clock is read once a match at most: rounds come tens of thousands a second.
    if (record.heroHp > 0 && record.playerHp > 0) return;
    // Reached only when a side has no hit points left, so checkpoints fall at the end of a match.
    const auto now = std::chrono::steady_clock::now();
    if (now - _lastCheckpoint < kCheckpointEvery) return;
    _lastCheckpoint = now;
    writeCounts(false);
}

bool RoundSink::finish(bool complete) {
    bool ok = true;
    if (_jsonl.is_open()) {
        _jsonl.flush();
        ok = static_cast<bool>(_jsonl);
        _jsonl.close();
    }
    // writeCounts stands first so that the counts are written even when the JSON lines failed.
    if (!_countsPath.empty()) ok = writeCounts(complete) && ok;
    return ok;
}

bool RoundSink::writeCounts(bool complete) {
    if (yume::writeFileAtomically(_countsPath, _counts.toJson(complete))) return true;
    std::cerr << "yumegatari-sim: --counts: cannot write " << _countsPath << "\n";
    return false;
}

} // namespace sim
