#include "tools/sim/player_bot.h"

#include <algorithm>
#include <optional>

#include "engine/nodes/director.h"
#include "match/card_table.h"
#include "match/game_scene.h"
#include "match/koikoi_layer.h"
#include "results/score_layer.h"
#include "tools/sim/taps.h"

using namespace yume;

namespace sim {

namespace {

// A point on the card that none of `over` covers, so the table's hit test lands on it.
std::optional<Vec2> pointOn(const Card* card, const std::vector<const Card*>& over) {
    static constexpr int kFromTheMiddle[9] = {5, 4, 6, 3, 7, 2, 8, 1, 9};
    const Rect box = card->getWorldBoundingBox();
    std::vector<Rect> covers;
    covers.reserve(over.size());
    for (const Card* o : over)
        covers.push_back(o->getWorldBoundingBox());
    for (int i : kFromTheMiddle)
        for (int j : kFromTheMiddle) {
            const Vec2 p{box.origin.x + box.size.width * static_cast<float>(i) / 10,
                         box.origin.y + box.size.height * static_cast<float>(j) / 10};
            const bool covered = std::any_of(covers.begin(), covers.end(),
                                             [&](const Rect& cover) { return cover.containsPoint(p); });
            if (!covered) return p;
        }
    return std::nullopt;
}

int rankOf(const Card* c) { return match::cardRank(c->getCardIdNo()); }
int monthOf(const Card* c) { return match::cardMonth(c->getCardIdNo()); }

} // namespace

PlayerBot::PlayerBot(PlayerKind kind, KoikoiPolicy koikoi, uint64_t seed) : _kind(kind), _koikoi(koikoi), _random(seed) {}

size_t PlayerBot::pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(_random); }

GameScene* PlayerBot::runningMatch() {
    // The match layer sits right under the running scene; asked every frame, so no cast here.
    GameScene* match = GameScene::onScreen();
    Scene* running = Director::shared().getRunningScene();
    return match && running && match->getParent() == running ? match : nullptr;
}

bool PlayerBot::act(Headless& headless) {
    GameScene* scene = runningMatch();
    if (!scene) return false;
    if (answerOverlays(headless, *scene)) return true;
    switch (scene->getTurnPhase()) {
    case 1: return playHandCard(headless, *scene);
    case 2:
    case 5: return takeFieldCard(headless, *scene);
    default: return false;
    }
}

bool PlayerBot::answerOverlays(Headless& headless, GameScene& scene) {
    if (auto* koikoi = scene.getShownKoikoiLayer()) {
        bool call = _koikoi == KoikoiPolicy::Always || (_koikoi == KoikoiPolicy::Random && pick(2) == 0);
        return tapButton(headless, call ? koikoi->getKoikoiButton() : koikoi->getAgariButton());
    }
    if (auto* result = scene.getShownScoreLayer()) {
        if (MenuItem* close = result->getCloseButton(); close && close->isVisibleInTree())
            if (tapButton(headless, close)) return true;
        return tapButton(headless, result->getButton(ScoreLayer::kTagContinue)) ||
               tapButton(headless, result->getButton(ScoreLayer::kTagFinish));
    }
    return false;
}

bool PlayerBot::playHandCard(Headless& headless, GameScene& scene) {
    const CardList& hand = scene.getCardYourList();
    const CardList& field = scene.getCardFieldList();
    if (hand.empty()) return false;
    size_t chosen = 0;
    if (_kind == PlayerKind::Random) {
        chosen = pick(hand.size());
    } else {
        // The capture worth the most rank points; without one, the lowest-ranked card goes.
        int best = -1;
        for (size_t i = 0; i < hand.size(); ++i) {
            int taken = -1;
            for (auto& f : field)
                if (monthOf(f) == monthOf(hand[i])) taken = std::max(taken, rankOf(f));
            if (taken >= 0 && rankOf(hand[i]) + taken > best) {
                best = rankOf(hand[i]) + taken;
                chosen = i;
            }
        }
        if (best < 0)
            for (size_t i = 1; i < hand.size(); ++i)
                if (rankOf(hand[i]) < rankOf(hand[chosen])) chosen = i;
    }
    const Card* card = hand[chosen].get();
    if (!stillSinceLastLook(card)) return false;
    std::vector<const Card*> before;
    for (size_t i = 0; i < chosen; ++i) before.push_back(hand[i].get());
    return touchClear(headless, card, before);
}

bool PlayerBot::takeFieldCard(Headless& headless, GameScene& scene) {
    const Card* played = scene.getCurrentCard();
    if (!played) return false;
    std::vector<const Card*> candidates, others;
    for (auto& f : scene.getCardFieldList()) {
        if (monthOf(f) == monthOf(played))
            candidates.push_back(f.get());
        others.push_back(f.get());
    }
    if (candidates.empty()) return false;
    size_t chosen = 0;
    if (_kind == PlayerKind::Random) {
        chosen = pick(candidates.size());
    } else {
        for (size_t i = 1; i < candidates.size(); ++i)
            if (rankOf(candidates[i]) > rankOf(candidates[chosen])) chosen = i;
    }
    if (!stillSinceLastLook(candidates[chosen])) return false;
    std::erase(others, candidates[chosen]);
    return touchClear(headless, candidates[chosen], others);
}

// Cards may still be sliding into place when the table starts waiting; a touch is aimed only
// once the chosen card stood still since the last look, so it lands where it was aimed.
bool PlayerBot::stillSinceLastLook(const Card* card) {
    const Rect box = card->getWorldBoundingBox();
    const bool still = card->getCardIdNo() == _lastAimed && box == _lastAimedBox;
    _lastAimed = card->getCardIdNo();
    _lastAimedBox = box;
    return still;
}

bool PlayerBot::touchClear(Headless& headless, const Card* card, const std::vector<const Card*>& over) {
    auto p = pointOn(card, over);
    if (!p) return false;
    headless.tap(*p);
    return true;
}

} // namespace sim
