#pragma once
// The application object: the one entry point of the game. Launch configures the screen, picks
// the resource row and its search paths, preloads sounds and atlases, starts the title music,
// reads the configuration, readies the host and runs the first scene; the background and
// foreground handlers stop and restart the frame loop and the sound.
#include <array>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

// One row of the resource table: the device size it suits and the directory of its artwork.
struct TagResource {
    yume::Size size; // device pixels
    char directory[100];
};

class Application {
  public:
    static constexpr yume::Size kDesignSize{320, 568};
    // Only the content scale is computed against this size.
    static constexpr yume::Size kScaleReference{320, 480};
    static constexpr const char* kTitleMusic = "bgm_title.mp3";
    static const std::array<TagResource, 3>& resources();

    // The first row at least as wide as the frame; wider frames take the last row.
    static int chooseResourceRow(float frameWidth);
    static float contentScaleFor(const TagResource& row);
    // The search paths after launch: the engine's own entries, then the row's directories in the
    // writable area and the resources, the writable cache, and the fixed resource folders.
    static std::vector<std::string> searchPaths(const std::vector<std::string>& engineEntries,
                                                const std::string& writableDir, const std::string& cacheDir,
                                                const TagResource& row);

    // What the engine calls once: launch() and then runTitle(). False when no title could be built.
    bool applicationDidFinishLaunching(yume::Size framePixels);
    // Everything of start-up but the first scene, for a drawable of `framePixels`: screen,
    // resources, preloads, title music, configuration, the once-per-launch version-check flag
    // and the host. The simulator stops here and runs its own scenes.
    void launch(yume::Size framePixels);
    // The scene registered for the title (type 0) as the first scene of the process.
    bool runTitle();

    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The round result's share picture (see app/screenshot.h).
    static void saveScreenShot();

    int resourceRow() const { return _row; }

  private:
    int _row = 0;
};
