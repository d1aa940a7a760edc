#pragma once
// The generated pack and its manifest, shared by the content tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/value.h"
#include "tools/assetgen/manifest.h"

namespace content {

// The resource root the build wrote, and the manifest it was written from.
const std::string& packDir();
const assetgen::Manifest& manifest();

// Search paths of the game's resource rows, below the resource root.
const std::vector<std::string>& gameSearchPaths();
// Points the engine's files at the pack with the game's search paths.
void useGameSearchPaths();

// A dictionary file of the pack, found through the search paths; empty when missing.
yume::ValueMap readPlist(const std::string& name);
std::string readFile(const std::string& path);

} // namespace content
