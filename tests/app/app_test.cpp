/*
 * Tests the coordinate helpers and the resource loader without a real screen or sound device. Each
 * test begins with its own Headless, and the loader tests watch the log, the recorded audio calls
 * or the resulting sprites. Search paths, caches and the audio engine are shared services, so a
 * test that fills or replaces them has to mind what it leaves for the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "app/dimension_utils.h"
#include "app/load_data.h"
#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "engine/services/files.h"
#include "engine/services/recording_audio.h"
#include "tests/support/test_resources.h"

using namespace yume;

TEST(DimensionUtils, ConversionsOnTheShowAllScreen) {
    Headless headless;
    struct Case { Vec2 got, want; };
    // The screen is 320 x 568. The variants without footer map the vertical ratio onto the 518
    // points above a footer of 50, so 0 gives 50, 1 gives 568 and 0.65 gives 386.7.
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
    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("yume_loaddata_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The root is an empty directory and there are no search paths, so every atlas is missing; the
    // progress lines must come all the same.
    FileUtils::shared().setResourceRoot(dir.string());
    FileUtils::shared().setSearchPaths({});
    LogCapture capture;
    LoadData::shared().loadImages();
    std::vector<std::string> progress;
    // Keeps only the loader's progress lines, matched in the exact spelling they are logged with,
    // so other captured lines do not disturb the comparison.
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
    // The recorder must be in place before loadSounds, or the requests would go to another engine.
    auto& audio = RecordingAudio::installNew();
    LogCapture capture;
    LoadData::shared().loadSounds();
    std::vector<std::string> asked;
    for (auto& e : audio.events())
        if (e.kind == AudioEvent::Kind::PreloadEffect) asked.push_back(e.name);
    // Compares whole lists, so a missing, additional or reordered effect fails.
    EXPECT_EQ(asked, std::vector<std::string>(LoadData::kPreloadedEffects.begin(), LoadData::kPreloadedEffects.end()));
    EXPECT_TRUE(capture.contains("################# LoadData::loadSounds 1"));
    // Takes the recorder out again; the audio reference must not be used after this.
    AudioEngine::install(nullptr);
}

// A downloaded picture that would pass the budget of decoded pictures is refused with a line, and
// its dummy frame stands in; one that fits shows itself.
TEST(LoadData, ADownloadedPictureOverTheBudgetShowsItsDummyFrame) {
    Headless headless;
    fixture::Resources res("loaddata_budget");
    res.addAtlas("dummies.plist", {{"char_img_dummy.png", 8, 8}});
    // Stops here if the dummy frame is not cached, since the refused picture could not fall back
    // on it.
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("dummies.plist"));
    const auto downloads = res.dir / "writable";
    FileUtils::shared().setSearchPaths({downloads.string()});
    fixture::savePng(downloads / "char_img_201.png", 16, 16, 0x808080ff);
    // A valid 4096 x 4096 picture needs 64 MB decoded, more than the whole budget; only its
    // header is read.
    const uint8_t huge[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                            0, 0, 0x10, 0, 0, 0, 0x10, 0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(downloads / "char_img_202.png", std::ios::binary).write(reinterpret_cast<const char*>(huge), sizeof huge);

    LogCapture log;
    Ptr<Sprite> fits = LoadData::shared().characterPicture("img", 201);
    Ptr<Sprite> refused = LoadData::shared().characterPicture("img", 202);
    // Both pointers are dereferenced below, so a null one has to end the test here.
    ASSERT_TRUE(fits && refused);
    // The texture's path proves that the downloaded file itself is shown and not the dummy.
    EXPECT_EQ(fits->getTexture()->getPath(), (downloads / "char_img_201.png").string());
    EXPECT_EQ(refused->getSpriteFrame(), SpriteFrameCache::shared().getSpriteFrameByName("char_img_dummy.png"));
    // 4096 x 4096 pixels of 4 bytes are 67108864 bytes, the 64 MB named in the line.
    EXPECT_TRUE(std::ranges::any_of(log.lines(), [](const std::string& line) {
        return line.find("char_img_202.png needs 64 MB") != std::string::npos && line.find("not loaded") != std::string::npos;
    })) << "one line says why";
    // The sprites let go of their frames and textures before the shared caches are emptied, so
    // nothing of this test stays loaded for later ones.
    fits = refused = nullptr;
    SpriteFrameCache::shared().removeAll();
    TextureCache::shared().removeAll();
    std::filesystem::remove_all(res.dir);
}
