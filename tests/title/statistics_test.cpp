// The statistics panel through the real title: reached from the settings screen, the stored
// values in their rows at the screen's fixed places, read-only, and closed by its button or the
// back key.
#include <fstream>
#include <sstream>

#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "tests/title/title_fixture.h"
#include "title/detail_panel.h"
#include "title/setting_menu.h"
#include "title/stats_panel.h"

using namespace yume;

namespace {

std::string fileText(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

struct StatisticsTest : TitleTest {
    TitleScene* t = nullptr;

    // The title with the main menu scrolled to its settings button, which is tapped, then the
    // statistics button on the settings screen.
    Node* openStatistics() {
        t = launch();
        if (!t) return nullptr;
        Node* setting = button(t->mainHitList(), TitleScene::kButtonSetting);
        ScrollView* view = t->getMainContents();
        view->setContentOffset({0, view->getViewSize().height / 2 - setting->getBoundingBox().getMidY()});
        press(middleOf(setting));
        if (!t->getSettingContents()->isVisible()) return nullptr;
        press(middleOf(t->getSettingContents()->getButtons()->getChildByTag(SettingMenu::kStatsTag)));
        return panel();
    }
    Node* panel() const { return t->getChildByTag(stats_panel::kTag); }
    Node* content() const {
        auto* p = dynamic_cast<DetailPanel*>(panel());
        return p && p->getScrollView() ? p->getScrollView()->getContainer() : nullptr;
    }
    std::string text(int tag) const {
        auto* label = dynamic_cast<Label*>(content()->getChildByTag(tag));
        return label ? label->getString() : "(none)";
    }
};

TEST_F(StatisticsTest, TheStoredValuesInTheirRows) {
    store("win_count", 7);
    store("lose_count", 3);
    store("mission_renshou", 2);
    store("max_renshou", 5);
    store("total_monsuu", 123);
    store("cnt_gokou_total", 1);
    store("cnt_sankou", 2);
    store("cnt_kasu", 4);
    store("total_point", 17);
    store("clear_101", 4);
    store("clear_102", 10);
    ASSERT_TRUE(openStatistics());

    // Rows from the top: name, value. The record's formats are the main menu's.
    struct Row {
        int row;
        const char *name, *value;
    } rows[] = {
        {0, "勝敗数", "7 勝 3 敗"}, {1, "勝率", "70 %"},      {2, "連勝回数", "2 回"},
        {3, "最高連勝回数", "5 回"}, {4, "総獲得文数", "123 文"}, {5, "五光成立回数", "1 回"},
        {6, "五光", "0 回"},        {9, "三光", "2 回"},       {17, "かす", "4 回"},
        {18, "今回の獲得文数", "17 文"},   {19, "白波 小夜", "3 / 9"}, {20, "柳原 源斎", "9 / 9"},
        {21, "紅葉 おりん", "0 / 9"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(text(stats_panel::kNameTagBase + r.row), r.name);
        EXPECT_EQ(text(stats_panel::kValueTagBase + r.row), r.value);
    }
    EXPECT_EQ(text(stats_panel::kSectionTagBase + 0), "戦績");
    EXPECT_EQ(text(stats_panel::kSectionTagBase + 1), "今回の対局で出来た役");
}

TEST_F(StatisticsTest, Layout) {
    ASSERT_TRUE(openStatistics());
    EXPECT_EQ(panel()->getLocalZOrder(), 100);
    // The heading in the top bar, centred 30 points below the top with the close button.
    Node* heading = childShowing(panel(), stats_panel::kHeading);
    ASSERT_TRUE(heading);
    EXPECT_FLOAT_EQ(middleOf(heading).x, 160);
    EXPECT_FLOAT_EQ(middleOf(heading).y, 568 - 30 - 20);
    // The list between the footer and the top bar.
    auto* view = dynamic_cast<DetailPanel*>(panel())->getScrollView();
    EXPECT_EQ(view->getPosition(), Vec2(0, 50));
    EXPECT_FLOAT_EQ(view->getViewSize().height, 568 - 60 - 40 - 40);
    // Names left-aligned at 32, values right-aligned at 288, white, 14 points, each row lower
    // than the one above; section titles centred, 18 points.
    float above = 1e9f;
    for (int row = 0; row < 22; ++row) {
        SCOPED_TRACE(row);
        auto* name = dynamic_cast<Label*>(content()->getChildByTag(stats_panel::kNameTagBase + row));
        auto* value = dynamic_cast<Label*>(content()->getChildByTag(stats_panel::kValueTagBase + row));
        ASSERT_TRUE(name && value);
        EXPECT_FLOAT_EQ(name->getBoundingBox().getMinX(), 32);
        EXPECT_FLOAT_EQ(value->getBoundingBox().getMaxX(), 288);
        EXPECT_FLOAT_EQ(name->getBoundingBox().getMinY(), value->getBoundingBox().getMinY());
        EXPECT_LT(name->getBoundingBox().getMaxY(), above);
        EXPECT_EQ(name->getFontSize(), 14);
        EXPECT_EQ(name->getColor(), (Color3B{255, 255, 255}));
        above = name->getBoundingBox().getMinY();
    }
    for (int section = 0; section < 3; ++section) {
        auto* title = dynamic_cast<Label*>(content()->getChildByTag(stats_panel::kSectionTagBase + section));
        ASSERT_TRUE(title) << section;
        EXPECT_FLOAT_EQ(title->getBoundingBox().getMidX(), 160);
        EXPECT_EQ(title->getFontSize(), 18);
    }
}

// Opening and closing the panel writes nothing; while it is open the settings beneath do not
// answer; its close button goes back to the settings, the back key to the main menu.
TEST_F(StatisticsTest, ReadOnlyAndClosedByItsButtonOrTheBackKey) {
    ASSERT_TRUE(openStatistics());
    const std::string before = fileText(UserDefault::shared().path());
    Node* bgm = t->getSettingContents()->getButtons()->getChildByTag(SettingMenu::kBgmTag);
    press(middleOf(bgm));
    EXPECT_TRUE(SharedObject::shared().getEnableBgm()) << "the music switch beneath stayed as it was";

    auto* p = dynamic_cast<DetailPanel*>(panel());
    Node* close = nullptr;
    for (const auto& child : p->getChildren())
        if (auto* menu = dynamic_cast<Menu*>(child.get())) close = menu->getChildren().front().get();
    ASSERT_TRUE(close);
    press(middleOf(close));
    EXPECT_FALSE(panel());
    EXPECT_TRUE(t->getSettingContents()->isVisible());
    EXPECT_TRUE(t->isTouchEnabled());

    press(middleOf(t->getSettingContents()->getButtons()->getChildByTag(SettingMenu::kStatsTag)));
    ASSERT_TRUE(panel());
    headless.pressBack();
    EXPECT_FALSE(panel());
    EXPECT_TRUE(t->getMainContents()->isVisible());
    EXPECT_FALSE(t->getSettingContents()->isVisible());
    EXPECT_EQ(fileText(UserDefault::shared().path()), before);
}

} // namespace
