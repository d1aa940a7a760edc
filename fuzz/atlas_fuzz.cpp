// TexturePacker atlas files: every frame the engine takes has finite, sensible numbers.
#include <cmath>

#include "engine/assets/sprite_frame.h"
#include "engine/services/plist.h"
#include "fuzz/fuzz_support.h"

using namespace yume;

namespace {
bool finite(float v) { return std::isfinite(v); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::optional<Value> root = plist::parse(fuzz::asText(data, size));
    // Input that does not parse is an ordinary outcome, not a failure.
    if (!root) return 0;
    const ValueMap& atlas = root->asValueMap();
    const ValueMap& frames = valueAt(atlas, "frames").asValueMap();
    const int format = valueAt(valueAt(atlas, "metadata").asValueMap(), "format").asInt();
    for (auto& [name, value] : frames) {
        // Fresh for each entry, so no number from an earlier frame carries over into this one.
        AtlasFrame f;
        // Refusing a frame is allowed; the checks below bind only the frames that were accepted.
        if (!readAtlasFrame(value.asValueMap(), format, f)) continue;
        // NaN and infinity both fail here, and require() then aborts, which the fuzzer reports as
        // a crash on this input.
        fuzz::require(finite(f.rect.origin.x) && finite(f.rect.origin.y) && finite(f.rect.size.width) &&
                          finite(f.rect.size.height),
                      "a frame's region is finite");
        fuzz::require(finite(f.offset.x) && finite(f.offset.y), "a frame's offset is finite");
        fuzz::require(finite(f.original.width) && finite(f.original.height), "a frame's size is finite");
    }
    return 0;
}
