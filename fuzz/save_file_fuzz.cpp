// The running round's save file: a save that is accepted is a legal table, and it survives a
// rewrite: written again and read back, it is accepted with the same lists.
#include "engine/services/files.h"
#include "fuzz/fuzz_support.h"
#include "match/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    static const std::filesystem::path dir = fuzz::scratchDir("save");
    const std::string path = (dir / match::kSaveFileName).string();
    const std::string rewritten = (dir / "rewritten.svd").string();
    fuzz::writeBytes(path, fuzz::asText(data, size));

    const match::LoadedRound loaded = match::readSaveFile(path);
    if (loaded.status != match::LoadedRound::Status::Ok) return 0;
    fuzz::require(match::problemWith(loaded.round).empty(), "an accepted save is a legal table");
    fuzz::require(match::writeSaveFile(rewritten, loaded.round), "an accepted save can be written again");
    const match::LoadedRound again = match::readSaveFile(rewritten);
    fuzz::require(again.status == match::LoadedRound::Status::Ok, "a rewritten save is accepted");
    fuzz::require(again.round.lists == loaded.round.lists, "a rewritten save holds the same lists");
    return 0;
}
