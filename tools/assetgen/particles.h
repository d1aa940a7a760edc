#pragma once
// Particle Designer property lists for the game's effects, by preset name (the manifest's look).
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace assetgen {

// The whole particle file; nullopt for an unknown preset.
std::optional<yume::ValueMap> particlePreset(std::string_view look);

} // namespace assetgen
