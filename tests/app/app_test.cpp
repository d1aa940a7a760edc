/*
 * Checks the point conversions on a 320 x 568 screen, then lets the LoadData singleton run its
 * image and sound passes and compares the traces they leave: log lines held by a LogCapture and
 * preload requests held by a recording audio backend. Each test builds a Headless first, and the
 * capture or recorder has to be in place before the load it watches.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/dimension_utils.h"
#include "app/load_data.h"
#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "engine/services/files.h"
#include "engine/services/recording_audio.h"

using namespace yume;

TEST(DimensionUtils, ConversionsOnTheShowAllScreen) {
    Headless headless;
    struct Case { Vec2 got, want; };
    // Ratios are scaled to 320 x 568. The WithoutFooter form maps y onto the 518 units above a
    // 50-unit strip: 0 gives 50, 1 gives 568 and 0.65 gives 50 + 336.7 = 386.7.
    const Case cases[] = {
        {DimensionUtils::convertPoint(0, 0), {0, 0}},
        {DimensionUtils::convertPoint(123.5f, 400), {123.5f, 400}},
        {DimensionUtils::convertPointBaseRatio(1, 1), {320, 568}},
        {DimensionUtils::convertPointBaseRatio(0.5f, 0.5f), {160, 284}},
        {DimensionUtils::convertPointBaseRatioWithoutFooter(0.3f, 0), {96, 50}},
        {DimensionUtils::convertPointBaseRatioWithoutFooter(0.7f, 1), {224, 568}},
        {DimensionUtils::convertPointBaseRatioWithoutFooter(0.5f, 0.65f), {160, 50 + 518 * 0.65f}},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.got.x, c.want.x);
        EXPECT_FLOAT_EQ(c.got.y, c.want.y);
    }
}

TEST(LoadData, LoadsAtlasesInOrderWithItsLogLinesAndSkipsMissingOnes) {
    Headless headless;
    // An empty directory named after the process id: no atlas can be found in it, and test
    // processes running side by side do not share it.
    auto dir = std::filesystem::temp_directory_path() / ("yume_loaddata_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    FileUtils::shared().setResourceRoot(dir.string());
    FileUtils::shared().setSearchPaths({});
    LogCapture capture;
    LoadData::shared().loadImages();
    std::vector<std::string> progress;
    // Other lines logged during the load are set aside, so the comparison covers just the progress
    // lines and their order.
    for (auto& line : capture.lines())
        if (line.find("cpmplete") != std::string::npos || line.find("LoadData") != std::string::npos)
            progress.push_back(line);
    EXPECT_EQ(progress, (std::vector<std::string>{"png load cpmplete", "card load cpmplete", "jpg load cpmplete 7",
                                                  "jpg load cpmplete", "################# LoadData::loadImages 1"}));
    EXPECT_FALSE(LoadData::shared().spriteWithName("cardface.png"));
    std::filesystem::remove_all(dir);
}

TEST(LoadData, PreloadsTheElevenEffectsInOrder) {
    Headless headless;
    auto& audio = RecordingAudio::installNew();
    LogCapture capture;
    LoadData::shared().loadSounds();
    std::vector<std::string> asked;
    for (auto& e : audio.events())
        if (e.kind == AudioEvent::Kind::PreloadEffect) asked.push_back(e.name);
    EXPECT_EQ(asked, std::vector<std::string>(LoadData::kPreloadedEffects.begin(), LoadData::kPreloadedEffects.end()));
    EXPECT_TRUE(capture.contains("################# LoadData::loadSounds 1"));
    AudioEngine::install(nullptr);
}
