// The title driven by touches and keys: the tap threshold, the routing while the level panel is
// open, the back key, the review prompt, the resume dialog, leaving for the match, and the
// version check once per launch.
#include <fstream>
#include <sstream>

#include "engine/nodes/menu.h"
#include "engine/services/files.h"
#include "online/download_layer.h"
#include "online/update_layer.h"
#include "results/continue_layer.h"
#include "results/review_layer.h"
#include "tests/title/title_fixture.h"

using namespace yume;

namespace {

template <class T> T* childOfType(const Node* parent) {
    for (const auto& child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child.get())) return found;
    return nullptr;
}

std::string fileText(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

} // namespace

TEST_F(TitleTest, ATouchMovingNinePointsTapsTenPointsScrolls) {
    struct Case {
        float dy;
        bool opens;
    };
    for (const Case& c : {Case{0, true}, Case{9, true}, Case{-9, true}, Case{10, false}, Case{-10, false}}) {
        SCOPED_TRACE(c.dy);
        Director::shared().reset();
        TitleScene* t = launch();
        ASSERT_TRUE(t);
        press(middleOf(button(t->mainHitList(), TitleScene::kButtonShinki)), c.dy);
        EXPECT_EQ(t->getShinkiContents()->isVisible(), c.opens);
        EXPECT_EQ(t->getMainContents()->isVisible(), !c.opens);
    }
}

TEST_F(TitleTest, WithTheLevelPanelOpenOnlyItsButtonsAnswer) {
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    const Vec2 newGame = middleOf(button(t->mainHitList(), TitleScene::kButtonShinki));
    tapButton(t->mainHitList(), 7101);
    ASSERT_TRUE(t->getChildByTag(TitleScene::kTagLevelPanel));
    EXPECT_EQ(t->charNo(), 101);

    // The new-game button behind the panel: tested only against the level buttons.
    LogCapture logs;
    press(newGame);
    EXPECT_TRUE(logs.contains("#### btn_no 99"));
    EXPECT_TRUE(t->getMainContents()->isVisible());
    EXPECT_FALSE(t->getShinkiContents()->isVisible());

    // Level 1 starts the match: the choice stored at once, the doors close after 0.3 s and the
    // match replaces the title 1.5 s later.
    tapButton(t->levelHitList(), 12001);
    EXPECT_EQ(t->enemyLevel(), 1);
    EXPECT_EQ(stored("char_no"), 101);
    EXPECT_EQ(stored("enemy_level"), 1);
    headless.advance(0.3);
    EXPECT_FALSE(t->getFusuma()->isOpen());
    EXPECT_EQ(matchesBuilt, 0);
    headless.advance(1.6);
    EXPECT_EQ(matchesBuilt, 1);
    EXPECT_EQ(SceneManager::shared().getCurrentScene(), SceneManager::kMatch);
}

TEST_F(TitleTest, TheBackKeyClosesThePanelLeavesASubMenuOrEnds) {
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    Director& d = Director::shared();

    // From the new-game list's level panel: only the panel closes.
    tapButton(t->mainHitList(), TitleScene::kButtonShinki);
    ASSERT_TRUE(t->getShinkiContents()->isVisible());
    headless.advance(0.2); // the list's own scroll view takes touches now
    tapButton(t->shinkiHitList(), 3102);
    ASSERT_TRUE(t->getChildByTag(TitleScene::kTagLevelPanel));
    EXPECT_FALSE(t->getShinkiScrollView()->isTouchEnabled());
    headless.pressBack();
    EXPECT_FALSE(t->getChildByTag(TitleScene::kTagLevelPanel));
    EXPECT_TRUE(t->levelHitList().empty());
    EXPECT_TRUE(t->getShinkiContents()->isVisible());
    EXPECT_TRUE(t->getShinkiScrollView()->isTouchEnabled());
    EXPECT_FALSE(d.isEnded());

    // From a sub-menu: back to the main menu.
    headless.pressBack();
    EXPECT_TRUE(t->getMainContents()->isVisible());
    EXPECT_FALSE(t->getShinkiContents()->isVisible());
    EXPECT_FALSE(t->getShinkiScrollView()->isTouchEnabled());
    EXPECT_TRUE(t->getMainContents()->isTouchEnabled());
    EXPECT_FALSE(d.isEnded());
    EXPECT_EQ(audio->effectsPlayed().back(), "se_tsutsumi.mp3");

    // On the main menu: the application ends.
    headless.pressBack();
    EXPECT_TRUE(d.isEnded());
}

TEST_F(TitleTest, TheReviewPromptComesAtAMilestoneOnlyAfterAWin) {
    struct Case {
        int wins, shownAt, lastResult, never;
        bool prompts;
    };
    const Case cases[] = {
        {30, 10, 1, 0, true},  // 30 passed since the prompt at 10
        {30, 30, 1, 0, false}, // already prompted at 30
        {901, 0, 1, 0, false}, // past the last milestone the prompt never comes
        {30, 10, 0, 0, false}, // the last match was lost
        {30, 10, 1, 1, false}, // asked never to be prompted again
        {9, 0, 1, 0, false},   // no milestone reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins * 1000 + c.shownAt);
        Director::shared().reset();
        UserDefault::reset();
        store("win_count", c.wins);
        store("btn_review_win_count", c.shownAt);
        store("game_result", c.lastResult);
        store("btn_review", c.never);
        TitleScene* t = launch();
        ASSERT_TRUE(t);
        headless.advance(0.35);
        EXPECT_FALSE(childOfType<ReviewLayer>(t)) << "not before 0.4 s";
        headless.advance(0.1);
        ReviewLayer* review = childOfType<ReviewLayer>(t);
        EXPECT_EQ(review != nullptr, c.prompts);
        if (!review) continue;
        EXPECT_EQ(review->getLocalZOrder(), 200001);
        EXPECT_FALSE(t->isTouchEnabled());
        EXPECT_FALSE(t->getMainContents()->isTouchEnabled());
        review->close();
        EXPECT_TRUE(t->isTouchEnabled());
        EXPECT_TRUE(t->getMainContents()->isTouchEnabled());
        EXPECT_EQ(stored("btn_review_win_count"), c.wins);
    }
}

TEST_F(TitleTest, ASavedMatchAsksFirstAndEachAnswerStoresItsOwn) {
    store("saikai", 1);
    store("lose_count", 4);
    store("mission_renshou", 3);
    store("bonus_play_flg", 1);
    store("char_no", 105);
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    ASSERT_TRUE(button(t->mainHitList(), TitleScene::kButtonSaikai)) << "the resume button is on";

    // No: nothing stored, back to the choice.
    tapButton(t->mainHitList(), 7101);
    tapButton(t->levelHitList(), 12001);
    ContinueLayer* dialog = childOfType<ContinueLayer>(t);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getLocalZOrder(), 100);
    EXPECT_FALSE(t->isTouchEnabled());
    const std::string before = fileText(UserDefault::shared().path());
    press(middleOf(dialog->getNoButton()));
    EXPECT_FALSE(childOfType<ContinueLayer>(t));
    EXPECT_TRUE(t->isTouchEnabled());
    EXPECT_EQ(fileText(UserDefault::shared().path()), before);
    EXPECT_EQ(stored("saikai"), 1);
    headless.advance(2);
    EXPECT_EQ(matchesBuilt, 0);

    // Yes: the saved match is lost, the streak ends, and the new match starts.
    tapButton(t->levelHitList(), 12001);
    dialog = childOfType<ContinueLayer>(t);
    ASSERT_TRUE(dialog);
    press(middleOf(dialog->getYesButton()));
    EXPECT_FALSE(childOfType<ContinueLayer>(t));
    UserDefault fresh(UserDefault::shared().path());
    EXPECT_EQ(fresh.getIntegerForKey("lose_count", -1), 5);
    EXPECT_EQ(fresh.getIntegerForKey("mission_renshou", -1), 0);
    EXPECT_EQ(fresh.getIntegerForKey("bonus_play_flg", -1), 0);
    EXPECT_EQ(fresh.getIntegerForKey("saikai", -1), 0);
    EXPECT_EQ(fresh.getIntegerForKey("char_no", -1), 101);
    EXPECT_EQ(fresh.getIntegerForKey("enemy_level", -1), 1);
    headless.advance(2);
    EXPECT_EQ(matchesBuilt, 1);
}

TEST_F(TitleTest, ResumeWritesNothingAndWithoutASaveTheButtonIsOff) {
    store("saikai", 1);
    store("char_no", 105);
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    UserDefault::shared().flush();
    const std::string before = fileText(UserDefault::shared().path());
    tapButton(t->mainHitList(), TitleScene::kButtonSaikai);
    headless.advance(2);
    EXPECT_EQ(matchesBuilt, 1);
    EXPECT_EQ(fileText(UserDefault::shared().path()), before);

    // No saved match: the off image does nothing, and a level starts without the dialog.
    Director::shared().reset();
    store("saikai", 0);
    matchesBuilt = 0;
    t = launch();
    ASSERT_TRUE(t);
    const Node* off = childShowing(t->getMainContents()->getContainer(), "btn_half_saikai_off.png");
    ASSERT_TRUE(off);
    press(middleOf(off));
    headless.advance(2);
    EXPECT_EQ(matchesBuilt, 0);
    tapButton(t->mainHitList(), 7102);
    tapButton(t->levelHitList(), 12001);
    EXPECT_FALSE(childOfType<ContinueLayer>(t));
    headless.advance(2);
    EXPECT_EQ(matchesBuilt, 1);
}

TEST_F(TitleTest, TheVersionCheckRunsOnceALaunch) {
    LogCapture logs;
    auto checks = [&] {
        int n = 0;
        for (const auto& line : logs.lines())
            if (line.rfind("checkVersion ", 0) == 0) ++n;
        return n;
    };
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    EXPECT_EQ(checks(), 1);
    EXPECT_TRUE(logs.contains("checkVersion " + std::to_string(kWednesdayNoon)));
    EXPECT_TRUE(t->isStarted()) << "the check's failure path starts the title";
    EXPECT_EQ(stored("update_check"), 1);

    // To a match and back: the title is built anew without a check.
    SceneManager::shared().switchToScene(SceneManager::kMatch);
    headless.frame(1.0 / 60);
    SceneManager::shared().switchToScene(SceneManager::kTitle);
    headless.frame(1.0 / 60);
    ASSERT_TRUE(title());
    EXPECT_TRUE(title()->isStarted());
    EXPECT_EQ(checks(), 1);

    // A new launch checks again.
    Director::shared().reset();
    launch();
    EXPECT_EQ(checks(), 2);
}

namespace {

int dialogsOn(const Node* parent) {
    int n = 0;
    for (const auto& child : parent->getChildren())
        if (dynamic_cast<const ContinueLayer*>(child.get())) ++n;
    return n;
}

// The close button of the open level panel.
Node* levelPanelClose(const TitleScene* t) {
    const Node* panel = t->getChildByTag(TitleScene::kTagLevelPanel);
    if (!panel) return nullptr;
    for (const auto& child : panel->getChildren())
        if (dynamic_cast<const Menu*>(child.get()) && !child->getChildren().empty())
            return child->getChildren().front().get();
    return nullptr;
}

} // namespace

TEST_F(TitleTest, TheResumeDialogTakesEveryTouchAndOneDiscardCountsOneLoss) {
    store("saikai", 1);
    store("lose_count", 0);
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    tapButton(t->mainHitList(), 7101);
    const Vec2 plate = middleOf(button(t->mainHitList(), 7101));
    const Vec2 level = middleOf(button(t->levelHitList(), 12001));
    const Vec2 close = middleOf(levelPanelClose(t));
    press(level);
    ContinueLayer* dialog = childOfType<ContinueLayer>(t);
    ASSERT_TRUE(dialog);
    const Vec2 yes = middleOf(dialog->getYesButton());

    // The panel's close button, a plate and a level under the dialog: none of them answers, so
    // no second dialog stacks up.
    for (Vec2 beneath : {close, plate, level})
        press(beneath);
    EXPECT_TRUE(t->getChildByTag(TitleScene::kTagLevelPanel));
    EXPECT_EQ(dialogsOn(t), 1);
    EXPECT_FALSE(t->isTouchEnabled());

    // "はい" twice, the second while the doors close: one loss, one match.
    press(yes);
    EXPECT_EQ(dialogsOn(t), 0);
    press(yes);
    headless.advance(0.5);
    press(yes);
    press(level);
    headless.advance(2);
    EXPECT_EQ(UserDefault(UserDefault::shared().path()).getIntegerForKey("lose_count", -1), 1);
    EXPECT_EQ(matchesBuilt, 1);
}

TEST_F(TitleTest, NothingAnswersWhileTheDoorsClose) {
    LogCapture logs;
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    tapButton(t->mainHitList(), 7101);
    const Vec2 close = middleOf(levelPanelClose(t));
    tapButton(t->levelHitList(), 12001);
    // Before the doors move, and while they are shut: the panel stays, the level is not chosen
    // again.
    press(close);
    tapButton(t->levelHitList(), 12001);
    headless.advance(0.4);
    press(close);
    EXPECT_TRUE(t->getChildByTag(TitleScene::kTagLevelPanel));
    EXPECT_EQ(logs.count("startGame _char_no 101"), 1);
    headless.advance(2);
    EXPECT_EQ(matchesBuilt, 1);
}

// A match whose last round is settled ("saikai" still 2: the program ended on the last result or
// on the final result) is neither resumed nor discarded: the title goes on to its final result
// before anything else. A match between rounds or in play is resumable as ever.
TEST_F(TitleTest, AMatchWhoseLastRoundIsSettledGoesToItsFinalResultFirst) {
    struct Case {
        const char* what;
        int saikai, heroHp, playerHp, gameResult;
        bool over;
    };
    const Case cases[] = {
        {"won, killed during the last result", 2, -2, 30, 1, true},
        {"lost, killed during the last result", 2, 12, 0, 2, true},
        {"between two rounds", 2, 12, 30, 0, false},
        {"a round in play", 1, 12, 30, 0, false},
    };
    int finalResultsBuilt = 0;
    SceneManager::shared().registerBuilder(SceneManager::kFinalResult, [&finalResultsBuilt] {
        ++finalResultsBuilt;
        return yume::Scene::create();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Director::shared().reset();
        UserDefault::reset();
        SceneManager::shared().setCurrentScene(SceneManager::kTitle);
        matchesBuilt = finalResultsBuilt = 0;
        {
            // The store as the killed process left it on disk.
            UserDefault disk((writable / "UserDefault.plist").string());
            disk.setIntegerForKey("saikai", c.saikai);
            disk.setIntegerForKey("hero_hp", c.heroHp);
            disk.setIntegerForKey("player_hp", c.playerHp);
            disk.setIntegerForKey("game_result", c.gameResult);
            disk.setIntegerForKey("lose_count", 5);
            ASSERT_TRUE(disk.flush());
        }
        UserDefault::reset();
        TitleScene* t = launch();
        ASSERT_TRUE(t);
        if (c.over) {
            EXPECT_FALSE(t->isStarted()) << "no menu to tap on the way";
            headless.advance(2);
            EXPECT_EQ(finalResultsBuilt, 1);
            EXPECT_EQ(matchesBuilt, 0);
            UserDefault disk(UserDefault::shared().path());
            EXPECT_EQ(disk.getIntegerForKey("lose_count", -1), 5);
            continue;
        }
        EXPECT_TRUE(button(t->mainHitList(), TitleScene::kButtonSaikai));
        tapButton(t->mainHitList(), 7101);
        tapButton(t->levelHitList(), 12001);
        ContinueLayer* dialog = childOfType<ContinueLayer>(t);
        ASSERT_TRUE(dialog);
        press(middleOf(dialog->getYesButton()));
        headless.advance(2);
        EXPECT_EQ(matchesBuilt, 1);
        EXPECT_EQ(finalResultsBuilt, 0);
        UserDefault disk(UserDefault::shared().path());
        EXPECT_EQ(disk.getIntegerForKey("lose_count", -1), 6);
        EXPECT_EQ(disk.getIntegerForKey("saikai", -1), 0);
    }
    SceneManager::shared().registerBuilder(SceneManager::kFinalResult, nullptr);
}

TEST_F(TitleTest, TheDiscardAndTheNewMatchReachTheDiskInOneWrite) {
    store("saikai", 1);
    store("lose_count", 4);
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    tapButton(t->mainHitList(), 7101);
    tapButton(t->levelHitList(), 12001);
    ContinueLayer* dialog = childOfType<ContinueLayer>(t);
    ASSERT_TRUE(dialog);

    // The store as a kill right after each write would leave it.
    struct OnDisk {
        int lose, saikai;
    };
    std::vector<OnDisk> written;
    const std::string path = UserDefault::shared().path();
    setFileWriteListener([&](const std::string& file) {
        if (std::filesystem::path(file).filename() != "UserDefault.plist") return;
        UserDefault disk(path);
        written.push_back({disk.getIntegerForKey("lose_count", -1), disk.getIntegerForKey("saikai", -1)});
    });
    press(middleOf(dialog->getYesButton()));
    setFileWriteListener(nullptr);
    ASSERT_FALSE(written.empty());
    for (const OnDisk& w : written)
        EXPECT_TRUE((w.lose == 4 && w.saikai == 1) || (w.lose == 5 && w.saikai == 0))
            << "lose_count " << w.lose << " with saikai " << w.saikai;
    EXPECT_EQ(written.back().lose, 5);
}

TEST_F(TitleTest, EveryDialogOverTheTitleTakesTheTouchesBeneathIt) {
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    const Vec2 newGame = middleOf(button(t->mainHitList(), TitleScene::kButtonShinki));
    struct Case {
        const char* what;
        Ptr<Node> dialog;
    };
    const Case cases[] = {
        {"review prompt", ReviewLayer::create(nullptr)},
        {"resume dialog", ContinueLayer::create({})},
        {"update prompt", UpdateLayer::create()},
        {"download dialog", DownloadLayer::create(*t)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.dialog);
        // The title's own touch stays on: the dialog alone has to hold the tap.
        t->addOverlay(c.dialog);
        headless.frame(1.0 / 60);
        press(newGame);
        EXPECT_TRUE(t->getMainContents()->isVisible());
        EXPECT_FALSE(t->getShinkiContents()->isVisible());
        c.dialog->removeFromParent();
    }
    press(newGame);
    EXPECT_TRUE(t->getShinkiContents()->isVisible()) << "without a dialog the tap answers";
}

// Enter on a dialog over the title answers its default button, as a tap on it would; a dialog
// showing no default (the download while it runs) lets Enter do nothing, and no key of keyboard
// play reaches the title beneath.
TEST_F(TitleTest, EnterOnATitleDialogAnswersItsDefault) {
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    struct Case {
        const char* what;
        Ptr<Node> dialog;
        bool asksForTheStorePage, closes;
    };
    int discarded = 0;
    const Case cases[] = {
        {"review prompt: review", ReviewLayer::create(nullptr), true, false},
        {"resume dialog: discard and start", ContinueLayer::create({[&] { ++discarded; }, nullptr}), false, true},
        {"update prompt: the store", UpdateLayer::create(), true, false},
        {"download dialog while it runs: nothing", DownloadLayer::create(*t), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.dialog);
        t->addOverlay(c.dialog);
        headless.frame(1.0 / 60);
        host->clear();
        for (Key key : {Key::Down, Key::Digit1, Key::Tab}) headless.pressKey(key);
        headless.pressKey(Key::Enter);
        EXPECT_EQ(!host->calls().empty() && host->calls().back().method == "rateAndReviewApp", c.asksForTheStorePage);
        EXPECT_EQ(c.dialog->getParent() == nullptr, c.closes);
        c.dialog->removeFromParent();
        EXPECT_TRUE(t->getMainContents()->isVisible());
    }
    EXPECT_EQ(discarded, 1);
}

// Through the real title: Enter on the resume dialog discards the saved match and starts the new
// one; Escape there is the back key and leaves the saved match as it was.
TEST_F(TitleTest, TheResumeDialogAnswersTheKeyboard) {
    store("saikai", 1);
    store("lose_count", 4);
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    tapButton(t->mainHitList(), 7101);
    tapButton(t->levelHitList(), 12001);
    ASSERT_TRUE(childOfType<ContinueLayer>(t));
    headless.pressKey(Key::Escape);
    EXPECT_EQ(stored("lose_count"), 4);
    EXPECT_EQ(stored("saikai"), 1);
    if (ContinueLayer* still = childOfType<ContinueLayer>(t)) still->answerNo();
    if (!t->levelHitList().empty()) headless.pressBack();
    ASSERT_TRUE(t->getMainContents()->isVisible());

    tapButton(t->mainHitList(), 7101);
    tapButton(t->levelHitList(), 12001);
    ASSERT_TRUE(childOfType<ContinueLayer>(t));
    headless.pressKey(Key::Enter);
    EXPECT_FALSE(childOfType<ContinueLayer>(t));
    UserDefault fresh(UserDefault::shared().path());
    EXPECT_EQ(fresh.getIntegerForKey("lose_count", -1), 5);
    EXPECT_EQ(fresh.getIntegerForKey("saikai", -1), 0);
    headless.advance(2);
    EXPECT_EQ(matchesBuilt, 1);
}

// Dialogs hold the keys as they hold touches: the back key on a dialog does what its "no" or
// close does, or nothing, and never reaches the title, its level panel or its menus beneath.
// Before, with the resume dialog open, the back key closed the level panel behind it, then
// brought the main menu up under the dialog, then ended the application with the dialog open.
TEST_F(TitleTest, TheBackKeyOnADialogAnswersItsNoOrCloseAndNothingBeneath) {
    TitleScene* t = launch();
    ASSERT_TRUE(t);
    Director& d = Director::shared();
    struct Case {
        const char* what;
        Ptr<Node> dialog;
        bool closes; // its "no" or close; otherwise the key does nothing
    };
    const Case cases[] = {
        {"review prompt", ReviewLayer::create(nullptr), true},
        {"resume dialog", ContinueLayer::create({}), true},
        {"update prompt", UpdateLayer::create(), false},
        {"download dialog", DownloadLayer::create(*t), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.dialog);
        t->addOverlay(c.dialog);
        headless.frame(1.0 / 60);
        audio->clearEvents();
        // One press closes a dialog that has a no or close (the next would reach the title);
        // on one without, none of three does anything.
        for (int press = 0; press < (c.closes ? 1 : 3); ++press) headless.pressBack();
        EXPECT_EQ(c.dialog->getParent() == nullptr, c.closes);
        EXPECT_EQ(audio->effectsPlayed(), c.closes ? std::vector<std::string>{"se_tsutsumi.mp3"}
                                                   : std::vector<std::string>{})
            << "one answer, and the title heard none of the presses";
        EXPECT_FALSE(d.isEnded());
        EXPECT_TRUE(t->getMainContents()->isVisible());
        if (c.dialog->getParent()) c.dialog->removeFromParent();
    }

    // The issue as a player met it: the resume dialog over a level panel.
    store("saikai", 1);
    UserDefault::shared().flush();
    Director::shared().reset();
    UserDefault::reset();
    t = launch();
    ASSERT_TRUE(t);
    tapButton(t->mainHitList(), 7101);
    tapButton(t->levelHitList(), 12001);
    ContinueLayer* dialog = childOfType<ContinueLayer>(t);
    ASSERT_TRUE(dialog);
    headless.pressBack();
    EXPECT_FALSE(childOfType<ContinueLayer>(t)) << "the back key is its no";
    EXPECT_TRUE(t->getChildByTag(TitleScene::kTagLevelPanel)) << "the panel behind it stays";
    EXPECT_EQ(stored("saikai"), 1) << "nothing discarded";
    headless.pressBack();
    EXPECT_FALSE(t->getChildByTag(TitleScene::kTagLevelPanel));
    EXPECT_FALSE(d.isEnded());
    headless.pressBack();
    EXPECT_TRUE(d.isEnded());
}
