#pragma once
// Renders the whole placeholder content pack described by the manifest.
#include <string>

namespace assetgen {

struct GeneratorOptions {
    std::string outputDir; // the resource root to fill
    std::string sourceDir; // content/: the manifests and text/
    std::string manifestFile = "manifest.tsv"; // under sourceDir
    std::string fontPath;
    std::string contactSheet; // where the sheet of every card picture goes; empty: none
};

// Writes every asset of the manifest under `outputDir`. False (with log lines saying why) when
// the manifest or a text source is faulty or a file cannot be written.
bool generateContent(const GeneratorOptions& options);

} // namespace assetgen
