// The table answers every touch and key: a card waiting for one of two field cards stays lit and
// raised with a line asking for the choice, a touch the table cannot take shakes the card, and
// Escape asks before it leaves the match (the in-match menu), answers the koi-koi question's
// "no", and closes the menu.
#include <gtest/gtest.h>

#include "app/scene_manager.h"
#include "menu_fixture.h"

using namespace yume;
namespace keys = progress::keys;

namespace {

// The player's hand card 11 with two matches on the field, 12 and 13.
struct TwoMatchChoice : MenuOverTurn {
    Card* waiting = nullptr;
    TwoMatchChoice() {
        lay({51, 52}, {11, 31}, {61, 62}, {12, 13, 21});
        waiting = handCard(11);
        touchHand(11);
        headless.advance(0.3);
    }
};

bool shaking(const Card* card) { return card->getFaceSprite()->getNumberOfRunningActions() > 0; }

} // namespace

TEST(TableAnswers, AHandCardWaitingForItsFieldCardStaysRaisedAndLitWithTheLine) {
    TwoMatchChoice f;
    ASSERT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerChoosesPlayed);
    Card* w = f.waiting;
    const Label* line = f.scene->getChoiceLine();
    ASSERT_NE(line, nullptr);
    const float W = 320;
    // The screen's fixed numbers: the hand at y 100 raised by 10, the line centred between the
    // raised hand and the player's piles, above the veil (z 140) as the waiting card is.
    struct Row {
        const char* what;
        float got, want;
    } rows[] = {
        {"waiting card y", w->getPositionY(), 110},
        {"waiting card z above the veil", static_cast<float>(w->getLocalZOrder()), 145},
        {"waiting card lit", static_cast<float>(w->getWhiteSprite()->getOpacity()), 140},
        {"line x", line->getPositionX(), W / 2},
        {"line y", line->getPositionY(), 163},
        {"line z", static_cast<float>(line->getLocalZOrder()), 205},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(r.got, r.want) << r.what;
    EXPECT_TRUE(f.scene->choiceLineShown());
    EXPECT_EQ(line->getString(), "場の光っている二枚から一枚を選んでください");
    // Clear of the player's piles (0.35 H) and of the raised hand's top.
    EXPECT_LT(line->getBoundingBox().getMaxY(), 0.35f * 568 - 0.6f * 80 / 2);
    EXPECT_GT(line->getBoundingBox().getMinY(), w->getBoundingBox().getMaxY());

    // Held while the player hesitates: seconds later still lit, raised and asked for.
    f.headless.advance(5);
    EXPECT_EQ(w->getWhiteSprite()->getOpacity(), 140);
    EXPECT_FLOAT_EQ(w->getPositionY(), 110);
    EXPECT_TRUE(f.scene->choiceLineShown());

    // A field card of another month: the waiting card shakes, the choice stays open.
    f.touchField(21);
    EXPECT_TRUE(shaking(w));
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerChoosesPlayed);
    f.headless.advance(0.6);
    EXPECT_FALSE(shaking(w));
    EXPECT_FLOAT_EQ(w->getFaceSprite()->getPositionX(), w->getContentSize().width / 2);

    // The choice made: the line and the light go.
    f.touchField(13);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerDraws);
    EXPECT_FALSE(f.scene->choiceLineShown());
    EXPECT_EQ(w->getWhiteSprite()->getOpacity(), 0);
}

TEST(TableAnswers, ADrawnCardWithTwoMatchesShowsTheLineUntilChosen) {
    MenuOverTurn f;
    f.lay({53, 54, 71}, {21, 31}, {61, 62}, {22, 51, 52});
    f.touchHand(21);
    f.headless.advance(0.6);
    ASSERT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerChoosesDrawn);
    EXPECT_TRUE(f.scene->choiceLineShown());
    EXPECT_EQ(f.scene->getCurrentCard()->getLocalZOrder(), 145);
    // A hand card now is not a play: the drawn card shakes.
    f.touchHand(31);
    EXPECT_TRUE(shaking(f.scene->getCurrentCard()));
    f.touchField(52);
    EXPECT_FALSE(f.scene->choiceLineShown());
}

TEST(TableAnswers, AHandCardTouchedWhileTheTableCannotTakeItShakes) {
    struct Case {
        const char* what;
        match::Phase phase;
    } cases[] = {
        {"dealing", match::Phase::Dealing},
        {"a card in flight", match::Phase::PlayerPlayedLands},
        {"the computer's turn", match::Phase::ComputerHand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuOverTurn f;
        f.lay({51, 52}, {11, 31}, {61, 62}, {21});
        f.scene->roundState().phase = c.phase;
        Card* card = f.handCard(31);
        f.touchHand(31);
        EXPECT_TRUE(shaking(card));
        EXPECT_TRUE(f.logs.contains(std::string("#### touch not taken now (") + match::phaseName(c.phase) + ")"));
        EXPECT_EQ(f.scene->_cardYourList.size(), 2u);
        f.headless.advance(0.6);
        EXPECT_FALSE(shaking(card));
    }
}

TEST(TableAnswers, EscapeOnTheTableOpensTheMenuAndEscapeThereClosesIt) {
    MenuOverTurn f;
    f.lay({51, 52}, {11, 31}, {61, 62}, {21});
    f.headless.pressKey(Key::Escape);
    f.headless.advance(0.1);
    ASSERT_NE(f.menu(), nullptr);
    EXPECT_EQ(GameScene::onScreen(), f.scene.get()); // still in the match
    // Keys of play stay with the menu.
    f.headless.pressKey(Key::Digit1);
    EXPECT_EQ(f.scene->_cardYourList.size(), 2u);
    f.headless.pressKey(Key::Escape);
    f.headless.advance(0.1);
    EXPECT_EQ(f.menu(), nullptr);
    EXPECT_EQ(GameScene::onScreen(), f.scene.get());
    // Enter resumes from the menu as well.
    f.headless.pressKey(Key::Escape);
    f.headless.pressKey(Key::Enter);
    f.headless.advance(0.1);
    EXPECT_EQ(f.menu(), nullptr);
}

TEST(TableAnswers, TheKoikoiQuestionAnswersEnterAndEscape) {
    struct Case {
        const char* what;
        Key key;
        int koikoi, result;
    } cases[] = {
        {"Enter plays on", Key::Enter, 1, 0},
        {"Escape stops and wins", Key::Escape, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuOverTurn f;
        f.captured(true, {64, 74});
        f.lay({51, 52, 53}, {104, 11}, {61, 62}, {101, 31});
        f.touchHand(104);
        f.headless.advance(3.65);
        ASSERT_NE(f.scene->child<KoikoiLayer>(), nullptr);
        f.headless.pressKey(c.key);
        EXPECT_EQ(f.scene->child<KoikoiLayer>(), nullptr);
        EXPECT_EQ(f.scene->roundState().koikoi, c.koikoi);
        EXPECT_EQ(f.scene->getRoundResult(), c.result);
        EXPECT_EQ(f.menu(), nullptr);
        EXPECT_EQ(GameScene::onScreen(), f.scene.get());
        if (c.result) {
            // On the round result Escape does nothing: the result answers its own button.
            f.headless.advance(1.35);
            ASSERT_NE(f.scene->child<ScoreLayer>(), nullptr);
            f.headless.pressKey(Key::Escape);
            f.headless.advance(0.1);
            EXPECT_NE(f.scene->child<ScoreLayer>(), nullptr);
            EXPECT_EQ(f.menu(), nullptr);
            EXPECT_EQ(GameScene::onScreen(), f.scene.get());
        }
    }
}

TEST(TableAnswers, WithTheMenuOverTheKoikoiQuestionEscapeClosesTheMenuOnly) {
    MenuOverTurn f;
    f.playersYakuUnderTheMenu();
    KoikoiLayer* question = f.scene->child<KoikoiLayer>();
    f.headless.pressKey(Key::Escape);
    EXPECT_EQ(f.menu(), nullptr);
    EXPECT_EQ(f.scene->child<KoikoiLayer>(), question);
    EXPECT_EQ(f.scene->getRoundResult(), 0);
    f.headless.pressKey(Key::Escape);
    EXPECT_EQ(f.scene->child<KoikoiLayer>(), nullptr);
    EXPECT_EQ(f.scene->getRoundResult(), 1);
}
