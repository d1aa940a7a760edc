// yumegatari-assetgen OUTPUT_DIR [--source CONTENT_DIR] [--manifest FILE] [--font FILE] [--contact-sheet PNG]
// Writes the placeholder content pack (atlases, images, particles, sounds, data) to OUTPUT_DIR;
// --manifest picks another manifest of CONTENT_DIR, such as the content server's season 2;
// --contact-sheet also writes every card picture side by side into one PNG.
#include <cstdio>
#include <string>

#include "tools/assetgen/generator.h"

int main(int argc, char** argv) {
    assetgen::GeneratorOptions options;
    options.sourceDir = YUME_CONTENT_SOURCE;
    options.fontPath = YUME_DEFAULT_FONT;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--source" || arg == "--font" || arg == "--manifest" || arg == "--contact-sheet") &&
            i + 1 < argc) {
            std::string& value = arg == "--source"     ? options.sourceDir
                                 : arg == "--font"     ? options.fontPath
                                 : arg == "--manifest" ? options.manifestFile
                                                       : options.contactSheet;
            value = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && options.outputDir.empty()) {
            options.outputDir = arg;
        } else {
            options.outputDir.clear();
            break;
        }
    }
    if (options.outputDir.empty()) {
        std::fprintf(stderr, "usage: yumegatari-assetgen OUTPUT_DIR [--source CONTENT_DIR] [--manifest FILE] "
                             "[--font FILE] [--contact-sheet PNG]\n");
        return 2;
    }
    return assetgen::generateContent(options) ? 0 : 1;
}
