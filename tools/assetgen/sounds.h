#pragma once
// Short synthesised effects and looping melodies, written as 22050 Hz mono 16-bit WAV data.
#include <optional>
#include <string>
#include <string_view>

namespace assetgen {

constexpr int kSampleRate = 22050;

// The WAV file bytes for a recipe (the manifest's look); nullopt for an unknown recipe.
std::optional<std::string> synthesize(std::string_view recipe);

} // namespace assetgen
