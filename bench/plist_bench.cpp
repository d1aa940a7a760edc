// Property list costs: writing and reading back a document the size of the settings store, as
// every settings flush and round save does.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/services/plist.h"

using namespace yume;

namespace {

// A few hundred entries of every kind, with text that needs escaping now and then.
Value settingsLike() {
    ValueMap map;
    for (int i = 0; i < 300; ++i) {
        const std::string key = "key_" + std::to_string(i);
        switch (i % 5) {
        case 0: map[key] = Value(i * 1000); break;
        case 1: map[key] = Value(i / 7.0); break;
        case 2: map[key] = Value(i % 2 == 0); break;
        case 3: map[key] = Value("夢語り & <" + std::to_string(i) + ">\r\n"); break;
        default: map[key] = Value(ValueVector{Value(i), Value(i + 1), Value("札")}); break;
        }
    }
    return Value(std::move(map));
}

} // namespace

static void BM_PlistSerialize(benchmark::State& state) {
    const Value doc = settingsLike();
    for (auto _ : state) benchmark::DoNotOptimize(plist::serialize(doc));
}
BENCHMARK(BM_PlistSerialize)->Unit(benchmark::kMicrosecond);

static void BM_PlistParse(benchmark::State& state) {
    const std::string text = plist::serialize(settingsLike());
    for (auto _ : state) benchmark::DoNotOptimize(plist::parse(text));
}
BENCHMARK(BM_PlistParse)->Unit(benchmark::kMicrosecond);
