/*
 * Plays a running match by tapping the headless screen. On each call act() deals with a shown
 * overlay first, then with the turn phase. A decision goes through choice(), which remembers it
 * for as long as the table stays the same, and a card is tapped only after two looks found it in
 * one place. A call that cannot tap yet returns false, and a later call tries again with the same
 * decision.
 */
#include "tools/sim/player_bot.h"

#include <algorithm>
#include <optional>

#include "engine/nodes/director.h"
#include "match/game_scene.h"
#include "match/koikoi_layer.h"
#include "results/score_layer.h"
#include "tools/sim/taps.h"

using namespace yume;

namespace sim {

namespace {

// A point on the card that none of `over` covers, so the table's hit test lands on it.
std::optional<Vec2> pointOn(const Card* card, const std::vector<const Card*>& over) {
    // Tenths of the card's width and height, nearest the middle first and never on the edge. With
    // a left edge at 100 and a width of 60, the first columns tried are x = 130, 124 and 136. No
    // point is returned if all 81 are covered.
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

// Starts at 1 so that no real moment equals the default one, whose `what` is 0.
enum Choice { kHandCard = 1, kFieldCard, kKoikoi };

} // namespace

PlayerBot::PlayerBot(PlayerKind kind, KoikoiPolicy koikoi, uint64_t seed) : _choices(kind, koikoi, seed) {}

// Whatever is left out here cannot cause a new decision: two moments with the same question, phase
// and cards count as one.
PlayerBot::Moment PlayerBot::momentOf(const GameScene& scene, int what) {
    const match::RoundState& s = scene.state();
    return {what, static_cast<int>(s.phase), s.current, s.your(), s.field(), s.stock()};
}

// Runs `choose` only when the moment differs from the last one decided. Calling it on each frame
// would use up random draws, and the choices would then depend on how long the cards take to
// settle.
template <class Choose> int PlayerBot::choice(const Moment& moment, Choose choose) {
    if (moment != _decided) {
        _decided = moment;
        _choice = choose();
    }
    return _choice;
}

GameScene* PlayerBot::runningMatch() {
    // The match layer sits right under the running scene; asked every frame, so no cast here.
    GameScene* match = GameScene::onScreen();
    // A match layer whose parent is not the running scene counts as no match.
    Scene* running = Director::shared().getRunningScene();
    return match && running && match->getParent() == running ? match : nullptr;
}

bool PlayerBot::act(Headless& headless) {
    GameScene* scene = runningMatch();
    if (!scene) return false;
    // Comes before the phase, since an overlay may be up while the phase still names a player's
    // turn.
    if (answerOverlays(headless, *scene)) return true;
    switch (scene->getTurnPhase()) {
    case match::Phase::PlayerHand: return playHandCard(headless, *scene);
    case match::Phase::PlayerChoosesPlayed:
    case match::Phase::PlayerChoosesDrawn: return takeFieldCard(headless, *scene);
    default: return false;
    }
}

// False means that no overlay is shown or that its button took no tap; act() then goes on to the
// turn phase.
bool PlayerBot::answerOverlays(Headless& headless, GameScene& scene) {
    if (auto* koikoi = scene.getShownKoikoiLayer()) {
        const bool call = choice(momentOf(scene, kKoikoi), [this] { return _choices.callKoikoi() ? 1 : 0; }) != 0;
        return tapButton(headless, call ? koikoi->getKoikoiButton() : koikoi->getAgariButton());
    }
    if (auto* result = scene.getShownScoreLayer()) {
        // The close button goes first while it is visible. Continue and then finish are tried only
        // if it took no tap.
        if (MenuItem* close = result->getCloseButton(); close && close->isVisibleInTree())
            if (tapButton(headless, close)) return true;
        return tapButton(headless, result->getButton(ScoreLayer::kTagContinue)) ||
               tapButton(headless, result->getButton(ScoreLayer::kTagFinish));
    }
    return false;
}

bool PlayerBot::playHandCard(Headless& headless, GameScene& scene) {
    const CardList& hand = scene.getCardYourList();
    if (hand.empty()) return false;
    // Decided on the model's ids, then looked up among the scene's cards; if the scene does not
    // hold that card, nothing is touched in this call.
    const int id = choice(momentOf(scene, kHandCard),
                          [&] { return _choices.handCard(scene.state().your(), scene.state().field()); });
    auto chosen = std::ranges::find_if(hand, [id](const auto& c) { return c->getCardIdNo() == id; });
    if (chosen == hand.end()) return false;
    const Card* card = chosen->get();
    if (!stillSinceLastLook(card)) return false;
    // Cards earlier in the hand list are treated as lying over the chosen one, so the tap must
    // avoid them.
    std::vector<const Card*> before;
    for (auto it = hand.begin(); it != chosen; ++it) before.push_back(it->get());
    return touchClear(headless, card, before);
}

bool PlayerBot::takeFieldCard(Headless& headless, GameScene& scene) {
    const Card* played = scene.getCurrentCard();
    if (!played) return false;
    const match::IdList candidates = scene.round().matchesOf(played->getCardIdNo());
    if (candidates.empty()) return false;
    const int id = choice(momentOf(scene, kFieldCard), [&] { return _choices.fieldCard(candidates); });
    const Card* chosen = nullptr;
    // The field has no such order to go by, so every other field card counts as a possible cover.
    std::vector<const Card*> others;
    for (auto& f : scene.getCardFieldList()) {
        if (f->getCardIdNo() == id)
            chosen = f.get();
        else
            others.push_back(f.get());
    }
    if (!chosen || !stillSinceLastLook(chosen)) return false;
    return touchClear(headless, chosen, others);
}

// Cards may still be sliding into place when the table starts waiting; a touch is aimed only
// once the chosen card stood still since the last look, so it lands where it was aimed.
bool PlayerBot::stillSinceLastLook(const Card* card) {
    const Rect box = card->getWorldBoundingBox();
    const bool still = card->getCardIdNo() == _lastAimed && box == _lastAimedBox;
    // Stored even when the card has moved, so the next look compares with the newest place. The
    // first look at a different card is false, which means at least two calls before a tap.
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
