// The share on the desktop: the round result's share button opens the posting page in the
// browser, its text encoded into the address, once the screenshot is on disk.
#include <filesystem>

#include "platform/desktop_host.h"
#include "results_fixture.h"
#include "tests/support/recording_opener.h"

using namespace yume;

TEST_F(ResultsTest, TheShareOpensThePostingPageOnTheDesktop) {
    fixture::RecordingOpener opener(res.dir);
    DesktopHost::Options options;
    options.opener = {opener.program()};
    Host::install(std::make_unique<DesktopHost>(options));
    store("char_name", "白露");
    store("hero_hp", 30);
    auto layer = showScore();
    ASSERT_TRUE(runToEnd(*layer));

    tapOn(layer->getButton(ScoreLayer::kTagShare));
    const std::string text =
        " 白露と対決中 #白露 #ゆめがたり 無料花札アプリ【iOS/Android】 " + SharedObject::shared().storeLink() + " ";
    EXPECT_EQ(opener.openedWith(),
              (std::vector<std::string>{"https://twitter.com/intent/tweet?text=" + urlEncode(text)}));
    EXPECT_TRUE(std::filesystem::exists(FileUtils::shared().getWritablePath() + "screenshot.jpg"));
    Host::install(nullptr);
}
