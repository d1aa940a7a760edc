#pragma once
// Launch and the background/foreground handlers of the desktop program: the screen, the resource
// row and its search paths, the preloads. The application object takes this over once the title
// and its configuration exist.
#include <array>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

// One row of the resource table: the device size it suits and the directory of its artwork.
struct TagResource {
    yume::Size size; // device pixels
    char directory[100];
};

class DesktopStartup {
public:
    static constexpr yume::Size kDesignSize{320, 568};
    // Only the content scale is computed against this size.
    static constexpr yume::Size kScaleReference{320, 480};
    static const std::array<TagResource, 3>& resources();

    // The first row at least as wide as the frame; wider frames take the last row.
    static int chooseResourceRow(float frameWidth);
    static float contentScaleFor(const TagResource& row);
    // The search paths after launch: the engine's own entries, then the row's directories in the
    // writable area and the resources, the writable cache, and the fixed resource folders.
    static std::vector<std::string> searchPaths(const std::vector<std::string>& engineEntries,
                                                const std::string& writableDir, const std::string& cacheDir,
                                                const TagResource& row);

    // Sets up the director, files and preloads for a drawable of `framePixels`.
    void launch(yume::Size framePixels);
    void enterBackground();
    void enterForeground();

    int resourceRow() const { return _row; }

private:
    int _row = 0;
};
