// Keyboard play at the table: the arrows move a visible focus over the hand and over the two
// field cards of an open choice, Enter or Space plays the focused card, and the digits play the
// hand's cards by their place from the left.
#include <gtest/gtest.h>

#include "turn_fixture.h"

using namespace yume;

namespace {

// Collects each focused card from both lists, not just the first, so that comparing with a single
// id also proves that no second card is lit. Hand cards come before field cards.
std::vector<int> focused(const TurnScene& s) {
    std::vector<int> ids;
    for (const auto& list : {&s._cardYourList, &s._cardFieldList})
        for (const auto& c : *list)
            if (c->isFocused()) ids.push_back(c->getCardIdNo());
    return ids;
}

} // namespace

// The first arrow shows the focus on the leftmost card without moving on. From then on Right, Tab
// and Down go forward, Left and Up go back, and both ends wrap: Right from 41 reaches 11, and Left
// from 11 reaches 41.
TEST(KeyboardPlay, ArrowsMoveOneVisibleFocusOverTheHandAndWrap) {
    TurnFixture f;
    f.lay({51, 52}, {11, 31, 41}, {61, 62}, {21});
    struct Step {
        Key key;
        int focus;
    } steps[] = {
        {Key::Right, 11}, {Key::Right, 31}, {Key::Tab, 41}, {Key::Right, 11},
        {Key::Left, 41},  {Key::Up, 31},    {Key::Down, 41},
    };
    for (const Step& s : steps) {
        f.headless.pressKey(s.key);
        EXPECT_EQ(focused(*f.scene), std::vector<int>{s.focus});
        EXPECT_EQ(f.scene->getKeyFocus()->getCardIdNo(), s.focus);
    }
    // The pointer is kept because Enter takes the card out of the hand; afterwards it must be the
    // current card and must have lost its focus.
    const Card* card = f.scene->getKeyFocus();
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerHand);
    f.headless.pressKey(Key::Enter);
    EXPECT_NE(f.scene->getTurnPhase(), match::Phase::PlayerHand);
    EXPECT_FALSE(card->isFocused());
    EXPECT_EQ(f.scene->getCurrentCard(), card);
    EXPECT_EQ(f.scene->_cardYourList.size(), 2u);
}

TEST(KeyboardPlay, DigitsPlayTheHandsCardsByPlaceFromTheLeft) {
    struct Case {
        Key key;
        int played; // 0: nothing
    } cases[] = {{Key::Digit1, 11}, {Key::Digit2, 31}, {Key::Digit3, 41}, {Key::Digit4, 0}, {Key::Digit8, 0}};
    // Playing a card changes the table, so each digit gets a new fixture. With three cards in
    // hand, 4 and 8 point at empty places and must leave the phase and the hand as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(digitOf(c.key));
        TurnFixture f;
        f.lay({51, 52}, {11, 31, 41}, {61, 62}, {21});
        f.headless.pressKey(c.key);
        if (c.played) {
            ASSERT_NE(f.scene->getCurrentCard(), nullptr);
            EXPECT_EQ(f.scene->getCurrentCard()->getCardIdNo(), c.played);
            EXPECT_EQ(f.scene->_cardYourList.size(), 2u);
        } else {
            EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerHand);
            EXPECT_EQ(f.scene->_cardYourList.size(), 3u);
        }
    }
}

TEST(KeyboardPlay, AChoiceOpenedByAKeyFocusesTheTwoFieldCardsAndSpaceTakesOne) {
    TurnFixture f;
    f.lay({51, 52}, {11, 31}, {61, 62}, {12, 21, 13});
    f.headless.pressKey(Key::Digit1);
    ASSERT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerChoosesPlayed);
    // Which card is left is read from the screen positions, because the order in the field list
    // need not be the order on the table.
    const int left = f.fieldCard(12)->getPositionX() < f.fieldCard(13)->getPositionX() ? 12 : 13;
    const int right = left == 12 ? 13 : 12;
    EXPECT_EQ(focused(*f.scene), std::vector<int>{left});
    f.headless.pressKey(Key::Right);
    EXPECT_EQ(focused(*f.scene), std::vector<int>{right});
    f.headless.pressKey(Key::Right); // only the two takeable cards: 21 is skipped
    EXPECT_EQ(focused(*f.scene), std::vector<int>{left});
    // A digit now plays no hand card.
    f.headless.pressKey(Key::Digit2);
    EXPECT_EQ(f.scene->_cardYourList.size(), 1u);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerChoosesPlayed);
    // Space takes the focused card, here the left one after two moves, and closing the choice
    // clears the focus.
    f.headless.pressKey(Key::Space);
    EXPECT_EQ(f.scene->getTurnPhase(), match::Phase::PlayerDraws);
    EXPECT_EQ(f.scene->getTargetCard()->getCardIdNo(), left);
    EXPECT_TRUE(focused(*f.scene).empty());
}

TEST(KeyboardPlay, KeysWhileTheTableCannotTakeThemPlayNothingAndTheMouseHidesTheFocus) {
    TurnFixture f;
    f.lay({51, 52}, {11, 31, 41}, {61, 62}, {21});
    // During the deal the keys must neither play a card nor show a focus, so both are checked
    // after each key.
    f.scene->roundState().phase = match::Phase::Dealing;
    for (Key key : {Key::Digit2, Key::Enter, Key::Space, Key::Right}) {
        f.headless.pressKey(key);
        EXPECT_EQ(f.scene->_cardYourList.size(), 3u);
        EXPECT_TRUE(focused(*f.scene).empty());
    }
    EXPECT_TRUE(f.logs.contains("#### touch not taken now (dealing)"));

    // The same table becomes playable once the phase says so. The focus is shown again first, so
    // that the tap has something to hide.
    f.scene->roundState().phase = match::Phase::PlayerHand;
    f.headless.pressKey(Key::Right);
    ASSERT_EQ(focused(*f.scene).size(), 1u);
    f.headless.tap({10, 300}); // the bare table
    EXPECT_TRUE(focused(*f.scene).empty());
    // Enter with no focus shows it first and plays nothing.
    f.headless.pressKey(Key::Enter);
    EXPECT_EQ(focused(*f.scene), std::vector<int>{11});
    EXPECT_EQ(f.scene->_cardYourList.size(), 3u);
}
