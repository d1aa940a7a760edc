// The title's buttons that reach the host, through the desktop host with a stand-in opener: each
// opens what a player on the desktop should see.
#include <filesystem>
#include <fstream>

#include "platform/desktop_host.h"
#include "tests/support/recording_opener.h"
#include "tests/title/title_fixture.h"
#include "title/setting_menu.h"

namespace {

struct TitleHostButtonsTest : TitleTest {
    std::unique_ptr<fixture::RecordingOpener> opener;

    void installDesktopHost() {
        opener = std::make_unique<fixture::RecordingOpener>(writable);
        yume::DesktopHost::Options options;
        options.opener = {opener->program()};
        yume::Host::install(std::make_unique<yume::DesktopHost>(options));
    }
    // Scrolls the main menu so the button sits in the middle of its view, then taps it.
    void tapMainButton(TitleScene* t, int btnNo) {
        yume::Node* node = button(t->mainHitList(), btnNo);
        ASSERT_TRUE(node) << btnNo;
        yume::ScrollView* view = t->getMainContents();
        view->setContentOffset({0, view->getViewSize().height / 2 - node->getBoundingBox().getMidY()});
        tapButton(t->mainHitList(), btnNo);
    }
    // The one file the opener was given, which must be the page `name` in the writable directory.
    void expectOpenedPage(const std::string& name, const std::string& shows) {
        const std::vector<std::string> args = opener->openedWith();
        ASSERT_EQ(args.size(), 1u) << name;
        EXPECT_TRUE(std::filesystem::path(args[0]).is_absolute()) << args[0];
        EXPECT_TRUE(std::filesystem::equivalent(args[0], writable / name)) << args[0];
        std::ifstream in(args[0]);
        const std::string html(std::istreambuf_iterator<char>(in), {});
        EXPECT_NE(html.find(shows), std::string::npos) << name;
    }
};

TEST_F(TitleHostButtonsTest, EachHostButtonOpensWhatItShould) {
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    installDesktopHost();
    yume::Host::current().postHighScore(1, 110); // a week's points already on the local board

    tapMainButton(t, TitleScene::kButtonRanking);
    expectOpenedPage("ranking.html", "<td class=\"score\">110</td>");

    tapMainButton(t, TitleScene::kButtonGamefeat);
    expectOpenedPage("wall.html", "もっと遊ぶ");

    tapMainButton(t, TitleScene::kButtonSetting);
    yume::Node* review = t->getSettingContents()->getButtons()->getChildByTag(SettingMenu::kReviewTag);
    ASSERT_TRUE(review);
    press(middleOf(review));
    EXPECT_EQ(opener->openedWith(),
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=info.torimo.yumegatari"}));
    yume::Host::install(nullptr);
}

} // namespace
