/*
 * Runs actions on nodes of a live scene and checks when each part starts, ends, is stopped or is
 * released. Time moves only through the headless backend: frame() gives a single step of the
 * stated length, while advance() covers a span of time. The tests read results from node
 * properties, from the names callbacks leave in a shared list, and from the action manager's
 * counts. Later tests drop nodes while their actions are pending, using a node type that reports
 * its own destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/backends/headless/headless.h"
#include "engine/nodes/grid.h"
#include "engine/nodes/scene.h"

using namespace yume;

namespace {

// The backend is declared first, so it is built before the scene and node and destroyed after
// them. SetUp runs the scene before adding the node, so actions started in a test body run without
// further preparation.
struct ActionsTest : ::testing::Test {
    Headless headless;
    Ptr<Scene> scene = Scene::create();
    Ptr<Node> node = Node::create();
    std::vector<std::string> calls;
    void SetUp() override {
        Director::shared().runWithScene(scene);
        scene->addChild(node);
    }
    // The callback holds the fixture's address and a copy of the name, so it may run long after
    // record() returned but not after the test ended.
    Ptr<CallFunc> record(const std::string& name) {
        return CallFunc::create([this, name] { calls.push_back(name); });
    }
};

} // namespace

TEST_F(ActionsTest, OneLongFrameCompletesEverySequencePartInOrder) {
    node->setPosition(0, 0);
    Vec2 seenAtFirst;
    // The callback reads the position at the moment it runs, which shows whether the move had
    // already reached its end inside the same frame.
    node->runAction(Sequence::create(MoveTo::create(0.5f, {100, 50}), CallFunc::create([&] {
                                         seenAtFirst = node->getPosition();
                                         calls.push_back("first");
                                     }),
                                     DelayTime::create(1.0f), record("second")));
    // The parts last 0.5 + 1.0 seconds, so a single step of 2.0 has to carry its unused time from
    // each part to the next.
    headless.frame(2.0);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    EXPECT_EQ(seenAtFirst, Vec2(100, 50));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    // A finished sequence must not fire its callbacks again in later frames.
    headless.advance(1.0);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ActionsTest, SequencePartsAdvanceExactlyUnderOrdinaryFrames) {
    node->runAction(Sequence::create(DelayTime::create(0.5f), record("a"), MoveBy::create(1.0f, {60, 0}), record("b")));
    headless.advance(0.49);
    EXPECT_TRUE(calls.empty());
    // The total is now 0.51 seconds, just past the delay of 0.5.
    headless.advance(0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    headless.advance(0.5);
    // At about 1.01 seconds the move has run 0.51 of its one second: 60 * 0.51 = 30.6, within the
    // tolerance left for whole frames.
    EXPECT_NEAR(node->getPositionX(), 30, 1.5);
    headless.advance(0.6);
    EXPECT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ActionsTest, RepeatRunsExactlyNTimesEvenInOneFrame) {
    int count = 0;
    // Five rounds need 0.5 seconds; the frame of 10 has time for a hundred, so the count also
    // shows that the repeat stops.
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++count; })), 5));
    headless.frame(10.0);
    EXPECT_EQ(count, 5);
    int instant = 0;
    // The repeated action takes no time, so all three rounds fall into one ordinary frame.
    node->runAction(Repeat::create(CallFunc::create([&] { ++instant; }), 3));
    headless.frame(1.0 / 60);
    EXPECT_EQ(instant, 3);
}

TEST_F(ActionsTest, RepeatForeverBlinkKeepsItsPeriodOverUnevenFrames) {
    // One blink a second: hidden for the first half, shown for the second.
    node->runAction(RepeatForever::create(Blink::create(1.0f, 1)));
    // These steps add up to 0.99 seconds, so each round starts 0.01 earlier in the blink's period
    // than the one before. Thirty rounds therefore sample many different phases, and an error that
    // built up at each restart would show.
    const double frames[] = {0.013, 0.05, 0.1, 0.021, 0.3, 0.007, 0.033, 0.25, 0.016, 0.2};
    double t = 0;
    for (int round = 0; round < 30; ++round) {
        for (double dt : frames) {
            headless.frame(dt);
            t += dt;
            double phase = t - std::floor(t);
            // Close to a switch, rounding in the summed time decides which side a frame falls on,
            // so those frames prove nothing.
            if (std::abs(phase - 0.5) < 1e-3 || phase < 1e-3 || phase > 1 - 1e-3) continue; // on an edge
            EXPECT_EQ(node->isVisible(), phase > 0.5) << "at t=" << t;
        }
    }
}

TEST_F(ActionsTest, SpawnRunsPartsTogetherAndEndsWithTheLongest) {
    node->setOpacity(0);
    // The fade ends at 0.1 but the scaling at 0.2, so "done" has to wait for the longer one.
    node->runAction(Sequence::create(Spawn::create(FadeIn::create(0.1f), ScaleTo::create(0.2f, 3.0f)), record("done")));
    headless.advance(0.1);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_TRUE(calls.empty());
    headless.advance(0.11);
    EXPECT_FLOAT_EQ(node->getScale(), 3.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
}

// A part that has ended is stopped then and never again: neither when the spawn is stopped
// part-way, which stops only the parts still running, nor in the spawn's next-event time.
TEST_F(ActionsTest, SpawnStopsEachPartOnceWhetherItEndsOrTheSpawnIsStopped) {
    node->setContentSize({40, 40});
    node->setVisible(true);
    // The parts end at 0.1, 1.0 and 2.0 seconds. After 0.2 seconds one has ended and two still
    // run, which is the mixed state this test needs.
    node->runAction(Spawn::create(Waves3D::create(0.1f, {2, 2}, 1, 1), Blink::create(1.0f, 1), DelayTime::create(2.0f)));
    headless.advance(0.2);
    EXPECT_EQ(node->getGrid(), nullptr); // the waves ended and took their grid
    EXPECT_FALSE(node->isVisible());     // the first half of the blink
    // The blink ends at 1.0, and 1.0 - 0.2 leaves 0.8; the delay's remaining 1.8 is later and must
    // not win.
    EXPECT_NEAR(Director::shared().getActionManager().timeToNextEvent(), 0.8f, 1e-4f); // the blink's end
    // Stopping the waves takes the node's grid away, so a fresh grid here would vanish if the
    // ended part were stopped again.
    node->setGrid(Grid3D::create(2, 2, node->getContentSize()));
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());          // the running blink was stopped and gave visibility back
    EXPECT_NE(node->getGrid(), nullptr);     // the ended waves were not stopped a second time
}

TEST_F(ActionsTest, CallbackMayRemoveItsOwnNodeAndStartOthers) {
    Ptr<Node> other = Node::create();
    scene->addChild(other);
    // A plain pointer, because the fixture's own hold is given up next and the scene's must be the
    // last one when the callback removes the node.
    Node* raw = node.get();
    node = nullptr; // the scene holds it now
    // The removal happens while the sequence is being stepped. The part after it must not run, yet
    // the action started on the other node must.
    raw->runAction(Sequence::create(CallFuncN::create([&](Node* n) {
                                        other->runAction(MoveTo::create(0.1f, {5, 5}));
                                        n->removeFromParentAndCleanup(true);
                                    }),
                                    record("never")));
    headless.advance(0.5);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(other->getPosition(), Vec2(5, 5));
}

TEST_F(ActionsTest, RemovingWithCleanupStopsActionsAndTimers) {
    int ticks = 0;
    node->runAction(Sequence::create(DelayTime::create(1.0f), record("late")));
    node->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    // With an interval of 0.1 seconds, 0.35 seconds hold three ticks: at 0.1, 0.2 and 0.3.
    headless.advance(0.35);
    EXPECT_EQ(ticks, 3);
    node->removeFromParentAndCleanup(true);
    headless.advance(2.0);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// Within a frame, nodes run their actions in the order they started them; a node whose actions
// have all ended queues behind the others when it starts new ones.
TEST_F(ActionsTest, NodesRunInTheOrderTheyStartedTheirActions) {
    Ptr<Node> early = Node::create(), late = Node::create();
    scene->addChild(early);
    scene->addChild(late);
    early->runAction(record("early first"));
    headless.frame(0.1);
    EXPECT_EQ(early->getNumberOfRunningActions(), 0);
    // The first node's only action has ended, so it has lost its earlier place; starting this one
    // first puts the other node ahead.
    late->runAction(Sequence::create(DelayTime::create(0.1f), record("late")));
    early->runAction(Sequence::create(DelayTime::create(0.1f), record("early again")));
    EXPECT_EQ(Director::shared().getActionManager().getTargetCount(), 2);
    // One frame covers both delays of 0.1, so the order of the two callbacks comes from the order
    // of the nodes alone.
    headless.frame(0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"early first", "late", "early again"}));
    EXPECT_EQ(Director::shared().getActionManager().getTargetCount(), 0);
}

TEST_F(ActionsTest, RemoveSelfAtTheEndOfASequence) {
    node->runAction(Sequence::create(FadeOut::create(0.2f), RemoveSelf::create()));
    headless.advance(0.3);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionsTest, ActionsOfANodeNotInTheSceneWaitUntilItEnters) {
    Ptr<Node> loose = Node::create();
    loose->runAction(MoveTo::create(0.5f, {10, 0}));
    headless.advance(1.0);
    // A whole second passed, twice the length of the move, without the action using any of it up.
    EXPECT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose);
    headless.advance(1.0);
    EXPECT_EQ(loose->getPositionX(), 10);
}

TEST_F(ActionsTest, TintRotateAndScaleByReachTheirEnds) {
    // Three actions share one node and run side by side, each changing a different property.
    node->runAction(TintTo::create(0.3f, 100, 100, 100));
    node->runAction(RotateBy::create(0.3f, 450));
    node->runAction(ScaleBy::create(0.3f, 2.0f));
    headless.advance(0.5);
    EXPECT_EQ(node->getColor(), (Color3B{100, 100, 100}));
    // The turn is kept as 450 degrees, not reduced to 90.
    EXPECT_FLOAT_EQ(node->getRotation(), 450);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
}

TEST_F(ActionsTest, Waves3DDisplacesTheGridAndRemovesItWhenStopped) {
    node->setContentSize({100, 100});
    Action* wave = node->runAction(Waves3D::create(10, {10, 10}, 10, 10));
    headless.advance(0.37);
    ASSERT_NE(node->getGrid(), nullptr);
    float biggest = 0;
    // Ten cells a side have eleven corner points a side, hence the inclusive bounds.
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j) biggest = std::max(biggest, std::abs(node->getGrid()->depth(i, j)));
    EXPECT_GT(biggest, 1.0f);
    EXPECT_LE(biggest, 10.0f);
    node->stopAction(wave);
    EXPECT_EQ(node->getGrid(), nullptr);
}

TEST_F(ActionsTest, NextEventTimeLeadsExactlyToEachPartOfASequence) {
    node->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), record("a"), DelayTime::create(0.25f),
                                     Repeat::create(Sequence::create(DelayTime::create(0.1f), record("r")), 2)));
    auto& d = Director::shared();
    std::vector<double> jumps;
    // The limit of ten rounds ends the loop even if the action never finishes.
    for (int i = 0; i < 10 && d.getActionManager().getTotalRunningActions() > 0; ++i) {
        // The lower bound makes every step move time forward, even when the next event is reported
        // as due now.
        double dt = std::max(d.timeToNextEvent(1.0), 1e-6);
        jumps.push_back(dt);
        headless.frame(dt);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "r", "r"}));
    // Only a minimum, since rounding may add a tiny step where a jump lands just short of an
    // event.
    ASSERT_GE(jumps.size(), 4u);
    EXPECT_NEAR(jumps[0], 0.5, 1e-5);
    EXPECT_NEAR(jumps[1], 0.25, 1e-5);
    EXPECT_NEAR(jumps[2], 0.1, 1e-5);
    // 0.5 + 0.25 + 2 * 0.1 = 0.95; the callbacks take no time.
    EXPECT_NEAR(headless.now(), 0.95, 1e-4);
}

namespace {

// A node that notes its own end.
class Watched : public Node {
public:
    // Borrowed, not owned: the flag must outlive the node, whose destructor writes to it.
    bool* gone = nullptr;
    ~Watched() override {
        if (gone) *gone = true;
    }
};

Ptr<Watched> watched(bool* gone) {
    Ptr<Watched> n = makeInit<Watched>();
    n->gone = gone;
    return n;
}

// It never ends by itself, so when it disappears from the manager's counts, the release of its
// node is the reason.
Ptr<Action> pulseForever() {
    return RepeatForever::create(Sequence::create(ScaleTo::create(0.4f, 1.0f), ScaleTo::create(0.4f, 0.3f)));
}

} // namespace

// Running actions never keep a node alive: a node dropped by everyone takes its actions along,
// whether it was never shown (its actions wait paused) or was a child of a dropped parent.
TEST_F(ActionsTest, ANodeHeldOnlyByItsActionsIsReleasedWithThem) {
    auto& manager = Director::shared().getActionManager();
    bool parentGone = false, childGone = false, loneGone = false;
    {
        // These handles live only in this block. The child is held by its handle and its parent,
        // the lone node just by its handle once it has left the scene.
        Ptr<Watched> banner = watched(&parentGone);
        Ptr<Watched> sparkle = watched(&childGone);
        sparkle->runAction(pulseForever());
        banner->addChild(sparkle);
        Ptr<Watched> lone = watched(&loneGone);
        lone->runAction(pulseForever());
        scene->addChild(lone);
        lone->removeFromParentAndCleanup(false); // out of the tree, its actions kept
        // Both actions are still counted here, so the zeros after the block come from the handles
        // being dropped.
        EXPECT_EQ(manager.getTotalRunningActions(), 2);
        EXPECT_EQ(manager.getTargetCount(), 2);
    }
    EXPECT_TRUE(parentGone);
    EXPECT_TRUE(childGone);
    EXPECT_TRUE(loneGone);
    EXPECT_EQ(manager.getTotalRunningActions(), 0);
    EXPECT_EQ(manager.getTargetCount(), 0);
    headless.advance(1.0); // nothing left to step
}

// A callback that drops the last hold on another running node: that node is never stepped
// again, and a node made in the same frame runs its actions as usual.
TEST_F(ActionsTest, ANodeDestroyedDuringTheFrameIsNeverSteppedAgain) {
    auto& manager = Director::shared().getActionManager();
    bool gone = false;
    Ptr<Watched> other = watched(&gone);
    scene->addChild(other);
    other->runAction(pulseForever());
    Ptr<Node> replacement;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         // The scene's hold goes first and the captured handle
                                         // second, so the node is destroyed inside the callback,
                                         // while the manager is stepping.
                                         other->removeFromParent();
                                         other = nullptr;
                                         replacement = Node::create();
                                         scene->addChild(replacement);
                                         replacement->runAction(MoveBy::create(0.5f, {50, 0}));
                                     })));
    headless.advance(0.2);
    EXPECT_TRUE(gone);
    // The sequence has ended and the destroyed node no longer counts, which leaves only the
    // replacement.
    EXPECT_EQ(manager.getTargetCount(), 1);
    headless.advance(1.0);
    EXPECT_EQ(replacement->getPositionX(), 50);
    EXPECT_EQ(manager.getTotalRunningActions(), 0);
}
