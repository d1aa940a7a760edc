// Numbers from a downloaded season or from the store that no real one holds: the title builds
// every menu from them without an overflow (the sanitizer build aborts on one), leaving out what
// is not a character of its season and holding the purse to the int range, each with a log line.
#include <climits>

#include "engine/nodes/label.h"
#include "engine/services/plist.h"
#include "title_fixture.h"

using namespace yume;

namespace {

bool showsText(const Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<const Label*>(node); label && label->getString() == text) return true;
    for (const auto& child : node->getChildren())
        if (showsText(child.get(), text)) return true;
    return false;
}

std::vector<int> charactersIn(const std::vector<Node*>& hitList, int base) {
    std::vector<int> out;
    for (Node* node : hitList)
        if (node->getTag() >= base && node->getTag() < base + 1000) out.push_back(node->getTag() - base);
    return out;
}

ValueMap character(Value number) { return {{"char_no", std::move(number)}, {"char_name", "名"}}; }

} // namespace

TEST_F(TitleTest, CharacterNumbersOutsideTheirSeasonAreLeftOut) {
    const ValueVector roster = {
        Value(character(Value(INT_MAX))), Value(character(Value(INT_MIN))), Value(character(Value("99999999999999"))),
        Value(character(Value(1e300))),   Value(character(Value(202))),     Value(character(Value("202"))),
        Value(character(Value(101))),     Value(character(Value(210))),     Value(character(Value(201))),
    };
    const ValueVector items = {Value(ValueMap{{"item_no", INT_MAX}}), Value(ValueMap{{"item_no", 211}}),
                               Value(ValueMap{{"item_no", 220}})};
    ASSERT_TRUE(writeFileAtomically((writable / "season_2.plist").string(),
                                    plist::serialize(ValueMap{{"char_list", roster}, {"item_list", items}})));
    store("season", 2);
    store("clear_201", 10); // every item of character 201 unlocked in the collection
    LogCapture logged;
    TitleScene* t = launch();
    ASSERT_TRUE(t && t->isStarted());

    EXPECT_EQ(charactersIn(t->mainHitList(), TitleScene::kMainCharBase), (std::vector<int>{201, 202}));
    EXPECT_EQ(charactersIn(t->shinkiHitList(), TitleScene::kShinkiCharBase),
              (std::vector<int>{106, 105, 104, 103, 102, 101, 201, 202}));
    EXPECT_TRUE(logged.contains("#### season_2.plist: char_no \"2147483647\" is not one of the season's, or named twice; skipped"));
    EXPECT_TRUE(logged.contains("#### season_2.plist: 2 more entries of its char_no list skipped"));
    // The collections and the level panel of what is left.
    std::vector<int> items201;
    for (Node* node : t->getKatanaContents()->hitList())
        if (node->getTag() - KatanaMenu::kButtonBase >= 211 && node->getTag() - KatanaMenu::kButtonBase <= 219)
            items201.push_back(node->getTag() - KatanaMenu::kButtonBase);
    EXPECT_EQ(items201.size(), 9u);
    tapButton(t->mainHitList(), TitleScene::kMainCharBase + 202);
    EXPECT_TRUE(t->getChildByTag(TitleScene::kTagLevelPanel));
}

TEST_F(TitleTest, APlayerLevelAtTheEndOfTheRangeShowsAPurseHeldToIt) {
    const struct {
        const char* name;
        Value level;
    } cases[] = {{"the largest int", Value(INT_MAX)}, {"a real far past it", Value(1e300)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::releaseGameServices();
        ASSERT_TRUE(writeFileAtomically((writable / UserDefault::kFileName).string(),
                                        plist::serialize(ValueMap{{"player_level", c.level}})));
        UserDefault::reset();
        audio = &RecordingAudio::installNew();
        host = &RecordingHost::installNew();
        LogCapture logged;
        TitleScene* t = launch();
        ASSERT_TRUE(t && t->isStarted());
        EXPECT_TRUE(showsText(t->getMainContents(), "2147483647 文"));
        EXPECT_TRUE(logged.contains("#### main menu: player_level 2147483647 leaves the purse's range; shown as 2147483647"));
    }
}
