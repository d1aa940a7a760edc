// Engine frame cost: a 500-node scene with 200 running actions, one frame per iteration.
#include <benchmark/benchmark.h>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/backends/headless/headless.h"
#include "engine/core/log.h"
#include "engine/nodes/scene.h"

using namespace yume;

static void BM_Frame500Nodes200Actions(benchmark::State& state) {
    Log::shared().setEcho(false);
    Headless headless;
    auto scene = Scene::create();
    Director::shared().runWithScene(scene);
    for (int i = 0; i < 500; ++i) {
        auto n = Node::create();
        n->setContentSize({40, 60});
        // A grid of 20 columns and 25 rows: node 499 lands at (304, 528). The steps of 16 and 22
        // are smaller than the 40 by 60 nodes, so neighbours overlap.
        n->setPosition(static_cast<float>(i % 20) * 16, static_cast<float>(i / 20) * 22);
        scene->addChild(n, i % 7);
        if (i < 200) {
            // One round lasts 2 seconds, or 120 frames. The moves cancel out and scale and opacity
            // end at 1 and 255, so the load stays alike however many iterations run.
            n->runAction(RepeatForever::create(Sequence::create(
                MoveBy::create(0.5f, {10, 0}), ScaleTo::create(0.25f, 1.2f), FadeTo::create(0.25f, 128),
                CallFunc::create([] {}), MoveBy::create(0.5f, {-10, 0}), ScaleTo::create(0.25f, 1.0f),
                FadeTo::create(0.25f, 255))));
        }
    }
    for (auto _ : state) headless.frame(1.0 / 60);
    // Read after the loop, so it shows the actions still running at the end.
    state.counters["actions"] = Director::shared().getActionManager().getTotalRunningActions();
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame500Nodes200Actions);

// The rotation and scale keep the box from being a plain offset of the content size. Nothing moves
// between passes, so this times repeated queries of an unchanged tree.
static void BM_BoundingBoxOfRotatedChild(benchmark::State& state) {
    Headless headless;
    auto parent = Node::create();
    auto child = Node::create();
    child->setContentSize({40, 60});
    child->setRotation(17);
    child->setScale(0.8f);
    parent->addChild(child);
    for (auto _ : state) benchmark::DoNotOptimize(child->getWorldBoundingBox());
}
BENCHMARK(BM_BoundingBoxOfRotatedChild);
