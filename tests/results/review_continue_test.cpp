// The review prompt and the resume dialog over a stand-in layer: the number shown, what each
// button stores, and the callbacks that hand the touch back.
#include "results/continue_layer.h"
#include "results/review_layer.h"
#include "tests/results/results_fixture.h"

using namespace yume;

namespace {

// Counts the callbacks of both dialogs and registers the pictures they are built from. The
// callbacks capture the fixture, so a dialog must not call back after its test has ended.
struct DialogTest : ResultsTest {
    int closed = 0, discarded = 0, kept = 0;

    void SetUp() override {
        ResultsTest::SetUp();
        // Pixels at the 2x row: the notice is 280 x 360 points, a digit 30 x 44, the base 120 x 44.
        std::vector<fixture::Frame> frames = {{"notice_review.jpg", 560, 720},
                                              {"review_win_base.png", 240, 88},
                                              {"review_comment.png", 480, 120},
                                              {"btn_half_review.png", 280, 96},
                                              {"btn_half_review_on.png", 280, 96},
                                              {"btn_half_review_nidoto.png", 360, 52},
                                              {"btn_half_review_nidoto_on.png", 360, 52},
                                              {"btn_half_yes.png", 280, 96},
                                              {"btn_half_yes_on.png", 280, 96},
                                              {"btn_half_no.png", 280, 96},
                                              {"btn_half_no_on.png", 280, 96}};
        for (int d = 0; d <= 9; ++d)
            frames.push_back({"review_win_num_" + std::to_string(d) + ".png", 60, 88});
        res.addAtlas("dialogs.plist", frames);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a
        // half-registered atlas.
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("dialogs.plist"));
    }
    // Builds the prompt from the store, hangs it on the match and lets it finish growing, since
    // the tests check its full scale and tap its buttons. Store win_count before calling. A failed
    // create comes back as null, so callers assert the result first.
    Ptr<ReviewLayer> showReview() {
        Ptr<ReviewLayer> review = ReviewLayer::create([this] { ++closed; });
        if (review) match->addChild(review, 200001);
        headless.advance(0.3); // grown to full size
        return review;
    }
};

} // namespace

// The count and its digits are checked apart first, then as the built row. Small counts step by
// tens, 37 to 30, larger ones by fifties, 130 to 100 and 180 to 150; 9 falls to 0 and still gets
// one digit.
TEST_F(DialogTest, TheReviewNumberIsRoundedDownToItsMilestoneStep) {
    struct Case {
        int wins, shown;
        std::vector<std::string> digits;
    };
    const Case cases[] = {
        {37, 30, {"review_win_num_3.png", "review_win_num_0.png"}},
        {130, 100, {"review_win_num_1.png", "review_win_num_0.png", "review_win_num_0.png"}},
        {180, 150, {"review_win_num_1.png", "review_win_num_5.png", "review_win_num_0.png"}},
        {100, 100, {"review_win_num_1.png", "review_win_num_0.png", "review_win_num_0.png"}},
        {9, 0, {"review_win_num_0.png"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReviewLayer::shownValue(c.wins), c.shown) << c.wins;
        // The digits are asked for from the expected number, not from the result above, so a
        // rounding error does not also fail this check.
        EXPECT_EQ(ReviewLayer::digitFrames(c.shown), c.digits) << c.wins;
    }

    // The row as built: digits then the base, left to right, anchored at its bottom centre.
    store("win_count", 37);
    Ptr<ReviewLayer> review = showReview();
    ASSERT_TRUE(review);
    Node* row = review->getNumberRow();
    ASSERT_TRUE(row);
    ASSERT_EQ(row->getChildrenCount(), 3u);
    EXPECT_EQ(row->getContentSize(), Size(30 + 30 + 120, 44));
    EXPECT_EQ(row->getAnchorPoint(), Vec2(0.5f, 0));
    // 140 is the middle of the 280-point notice, and 0.75 x 360 puts the row's bottom edge at 270.
    EXPECT_EQ(row->getPosition(), Vec2(140, 0.75f * 360));
    EXPECT_EQ(row->getChildren()[1]->getPosition(), Vec2(30, 0));
    EXPECT_FLOAT_EQ(review->getNotice()->getScale(), 1);
    EXPECT_EQ(audio->effectsPlayed(), (std::vector<std::string>{"se_yaku.mp3", "se_win.mp3"}));
}

TEST_F(DialogTest, ClosingTheReviewPromptStoresWhatTheToggleSays) {
    struct Case {
        int toggles;
        int neverAgain; // "btn_review" after closing
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 0}}) {
        SCOPED_TRACE(c.toggles);
        store("win_count", 57);
        // The passes share one store, so the 1 left by the single toggle has to be put back to 0
        // before the next prompt is built.
        store("btn_review", 0);
        Ptr<ReviewLayer> review = showReview();
        ASSERT_TRUE(review);
        for (int i = 0; i < c.toggles; ++i)
            tapOn(review->getNeverAgainToggle());
        EXPECT_EQ(review->getNeverAgainToggle()->getSelectedIndex(), static_cast<unsigned>(c.toggles % 2));
        // closed keeps adding up over the passes, so the check is on the difference.
        const int before = closed;
        tapOn(review->getCloseButton());
        EXPECT_EQ(closed, before + 1);
        EXPECT_FALSE(review->getParent());
        // 57 is shown as 50, so the stored value tells which of the two was written.
        EXPECT_EQ(onDisk("btn_review_win_count"), 57) << "the real count, not the one shown";
        EXPECT_EQ(onDisk("btn_review", 0), c.neverAgain);
    }
}

TEST_F(DialogTest, TheStoreButtonSetsNeverAgainEvenIfClosedWithTheToggleOff) {
    store("win_count", 30);
    Ptr<ReviewLayer> review = showReview();
    ASSERT_TRUE(review);
    // Nothing taps the toggle in this test, so the 1 found after closing comes from this button.
    tapOn(review->getReviewButton());
    EXPECT_EQ(host->count("rateAndReviewApp"), 1);
    EXPECT_TRUE(review->getParent()) << "the prompt stays open";
    tapOn(review->getCloseButton());
    EXPECT_EQ(onDisk("btn_review", 0), 1);
    EXPECT_EQ(onDisk("btn_review_win_count"), 30);
}

TEST_F(DialogTest, TheResumeDialogsAnswers) {
    struct Case {
        bool yes;
        int lose, renshou, bonus; // on disk afterwards
    };
    // No changes nothing: 4 losses, a streak of 6 and the bonus flag stay. Yes counts the game as
    // lost, 4 to 5, and zeroes the other two.
    for (const Case& c : {Case{false, 4, 6, 1}, Case{true, 5, 0, 0}}) {
        SCOPED_TRACE(c.yes);
        store("lose_count", 4);
        store("mission_renshou", 6);
        store("bonus_play_flg", 1);
        // The checks read the disk, and the no answer need not write anything, so the starting
        // values must be there beforehand.
        UserDefault::shared().flush();
        discarded = kept = 0;
        Ptr<ContinueLayer> dialog =
            ContinueLayer::create({.onDiscard = [this] { ++discarded; }, .onKeep = [this] { ++kept; }});
        ASSERT_TRUE(dialog);
        match->addChild(dialog, 100);
        headless.frame(1.0 / 60);
        tapOn(c.yes ? dialog->getYesButton() : dialog->getNoButton());
        EXPECT_EQ(discarded, c.yes ? 1 : 0);
        EXPECT_EQ(kept, c.yes ? 0 : 1);
        EXPECT_FALSE(dialog->getParent());
        EXPECT_EQ(onDisk("lose_count"), c.lose);
        EXPECT_EQ(onDisk("mission_renshou"), c.renshou);
        EXPECT_EQ(onDisk("bonus_play_flg"), c.bonus);
    }
}

TEST_F(DialogTest, TheResumeDialogsTextsAndButtons) {
    Ptr<ContinueLayer> dialog = ContinueLayer::create({});
    ASSERT_TRUE(dialog);
    struct Text {
        const char* text;
        float size, ry;
        Color3B colour;
    };
    // Compared by index, so the rows must follow the order in which the dialog adds its labels.
    const Text texts[] = {
        {"対局の途中です。", 28, 0.8f, {255, 255, 255}},
        {"対局中のデータを破棄して\n新しく対局を始めますか？", 14, 0.7f, {255, 255, 255}},
        {"※ 破棄した対局は敗北扱いになります。", 14, 0.4f, {255, 0, 0}},
    };
    std::vector<const Label*> labels;
    for (const auto& child : dialog->getChildren())
        if (auto* label = dynamic_cast<const Label*>(child.get())) labels.push_back(label);
    ASSERT_EQ(labels.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(labels[i]->getString(), texts[i].text);
        EXPECT_FLOAT_EQ(labels[i]->getFontSize(), texts[i].size);
        EXPECT_EQ(labels[i]->getColor(), texts[i].colour);
        EXPECT_EQ(labels[i]->getAnchorPoint(), Vec2(0.5f, 1));
        // Ratios of the screen above the 50-point footer.
        EXPECT_FLOAT_EQ(labels[i]->getPositionY(), 50 + 518 * texts[i].ry);
        EXPECT_EQ(labels[i]->getLocalZOrder(), 200);
    }
    // Half of the 518 points above the footer plus 50 gives 309, and 80 and 240 are the quarter
    // points of the 320 width.
    EXPECT_EQ(dialog->getYesButton()->getPosition(), Vec2(80, 50 + 518 * 0.5f));
    EXPECT_EQ(dialog->getNoButton()->getPosition(), Vec2(240, 50 + 518 * 0.5f));
}
