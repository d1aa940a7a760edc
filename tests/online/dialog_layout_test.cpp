// What the player sees of the two dialogs, against the numbers of their design (320 x 568 points).
#include "tests/online/online_fixture.h"

using namespace online_test;

namespace {

// One row of a layout table. The position is in the coordinates of the node's parent, and `what`
// is printed by SCOPED_TRACE so that a failure names its row.
struct Placed {
    const char* what;
    yume::Node* node;
    yume::Vec2 position, anchor;
    int z;
};

// A null node is fatal here and a wrong number is not. ASSERT_NE returns from this helper alone,
// so a missing node ends its table while the calling test goes on.
void expectPlaced(const std::vector<Placed>& table) {
    for (const Placed& p : table) {
        SCOPED_TRACE(p.what);
        ASSERT_NE(p.node, nullptr);
        // The positions are fractions of the screen height, such as 0.8 of 568 for 454.4, so they
        // get a tolerance instead of an exact float comparison.
        EXPECT_NEAR(p.node->getPositionX(), p.position.x, 0.01);
        EXPECT_NEAR(p.node->getPositionY(), p.position.y, 0.01);
        EXPECT_FLOAT_EQ(p.node->getAnchorPoint().x, p.anchor.x);
        EXPECT_FLOAT_EQ(p.node->getAnchorPoint().y, p.anchor.y);
        EXPECT_EQ(p.node->getLocalZOrder(), p.z);
    }
}

// Gives null for a null node as well as for a node of another type. The update prompt's test
// relies on this to search the children by type.
yume::Label* label(yume::Node* node) { return dynamic_cast<yume::Label*>(node); }

} // namespace

TEST_F(OnlineTest, TheDownloadDialogAsDesigned) {
    putVersionFile("1.0", {"2"}, {"1700000000"});
    // With its file list never answered, season 2 cannot finish or fail while the dialog is being
    // measured.
    server.stall(DownloadLayer::fileListPath(2));
    title->checkVersion();
    answerAll();
    DownloadLayer* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getLocalZOrder(), 200001);
    EXPECT_EQ(d->getOpacity(), 200);
    EXPECT_EQ(d->getColor(), (yume::Color3B{0, 0, 0}));
    yume::Node* buttons = d->getChildByTag(DownloadLayer::kTagButtons);
    ASSERT_NE(buttons, nullptr);
    // The heights are fractions of 568: 454.4 is 0.8, 397.6 is 0.7, 227.2 is 0.4, 170.4 is 0.3 and
    // 142 a quarter. The buttons are children of the buttons node and stand at a quarter, a half
    // and three quarters of the width of 320. The texts hang from their top edge, so more lines
    // grow downwards.
    expectPlaced({
        {"term", d->getChildByTag(DownloadLayer::kTagTerm), {160, 454.4f}, {0.5f, 1}, 201},
        {"explanation", d->getChildByTag(DownloadLayer::kTagTermDesc), {160, 397.6f}, {0.5f, 1}, 201},
        {"warning", d->getChildByTag(DownloadLayer::kTagMessage), {160, 227.2f}, {0.5f, 1}, 200},
        {"bar", d->getChildByTag(DownloadLayer::kTagBar), {35, 142}, {0, 0.5f}, 200},
        {"finish", buttons->getChildByTag(DownloadLayer::kTagFinish), {160, 170.4f}, {0.5f, 0.5f}, 0},
        {"retry", buttons->getChildByTag(DownloadLayer::kTagRetry), {80, 170.4f}, {0.5f, 0.5f}, 0},
        {"skip", buttons->getChildByTag(DownloadLayer::kTagSkip), {240, 170.4f}, {0.5f, 0.5f}, 0},
    });
    EXPECT_EQ(buttons->getLocalZOrder(), 10);

    yume::Label* term = label(d->getChildByTag(DownloadLayer::kTagTerm));
    yume::Label* desc = label(d->getChildByTag(DownloadLayer::kTagTermDesc));
    yume::Label* warning = label(d->getChildByTag(DownloadLayer::kTagMessage));
    EXPECT_FLOAT_EQ(term->getFontSize(), 18);
    EXPECT_EQ(term->getHorizontalAlignment(), yume::TextHAlignment::Center);
    EXPECT_EQ(term->getColor(), (yume::Color3B{255, 255, 255}));
    EXPECT_FLOAT_EQ(desc->getFontSize(), 15);
    EXPECT_FLOAT_EQ(desc->getDimensions().width, 300);
    EXPECT_FLOAT_EQ(desc->getDimensions().height, 200);
    EXPECT_EQ(term->getString(), "五光"); // the first scripted draw
    EXPECT_EQ(desc->getString(), "光札五枚");
    EXPECT_FLOAT_EQ(warning->getFontSize(), 12);
    EXPECT_EQ(warning->getColor(), (yume::Color3B{255, 0, 0}));
    EXPECT_EQ(warning->getString(),
              "コンテンツをダウンロードしています。\nダウンロードが完了するまで\nアプリを終了させないでください。");
    // The bar shows progress by its horizontal scale and is anchored at its left edge, so it
    // starts with no width and grows to the right.
    EXPECT_FLOAT_EQ(d->getChildByTag(DownloadLayer::kTagBar)->getScaleX(), 0);
    for (int tag : {DownloadLayer::kTagFinish, DownloadLayer::kTagRetry, DownloadLayer::kTagSkip})
        EXPECT_FALSE(buttonShown(tag));
}

TEST_F(OnlineTest, TheUpdatePromptAsDesigned) {
    putVersionFile("1.01", {}, {});
    title->checkVersion();
    answerAll();
    UpdateLayer* prompt = title->find<UpdateLayer>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getOpacity(), 200);
    yume::Label* message = nullptr;
    yume::Menu* menu = nullptr;
    // Takes the first label and the first menu by type. Once one is found it is kept, so later
    // children of the same type do not matter.
    for (auto& child : prompt->getChildren()) {
        if (!message) message = label(child.get());
        if (!menu) menu = dynamic_cast<yume::Menu*>(child.get());
    }
    ASSERT_NE(message, nullptr);
    ASSERT_NE(menu, nullptr);
    // Must hold before the first child is read below. The message's height there is 50 + 0.6 x
    // (568 - 50) = 360.8, and the button's 284 is half of 568.
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    // 0.6 of the height above the 50-point footer.
    expectPlaced({{"message", message, {160, 360.8f}, {0.5f, 1}, 200},
                  {"button", menu->getChildren()[0].get(), {160, 284}, {0.5f, 0.5f}, 0}});
    EXPECT_EQ(message->getString(), "最新バージョンにアップデートしてください");
    EXPECT_FLOAT_EQ(message->getFontSize(), 14);
    EXPECT_EQ(menu->getLocalZOrder(), 2);
    EXPECT_EQ(menu->getTouchPriority(), -1001);
}
