// Yaku: the reach texts and the round's score, as the round works them out.
#include "match/game_scene.h"
#include "match/yaku_records.h"


// The texts are kept as well as shown, because the koi-koi question reads them from the scene;
// they are updated even when a label is absent.
void GameScene::dispYakuReach() {
    auto texts = _round.reachTexts();
    _reachPlayerText = std::move(texts.first);
    _reachEnemyText = std::move(texts.second);
    if (_playerReachLabel) _playerReachLabel->setString(_reachPlayerText);
    if (_enemyReachLabel) _enemyReachLabel->setString(_reachEnemyText);
}

std::vector<std::string> GameScene::makeYakuString(const CardList& cards) const {
    return match::yakuNames(idsOf(cards));
}

namespace {
YakuPoints pointsOf(const match::YakuScore& score) {
    YakuPoints points;
    for (int value : score.values)
        points.values.push_back(match::monText(value));
    points.total = score.total;
    return points;
}
} // namespace

// Scores the player's captured cards for display only. Unlike makeYakuPoint it records nothing, so
// it can be called at any time without touching the records.
RoundYaku GameScene::playerStakes() const {
    YakuPoints points = pointsOf(match::scoreYaku(idsOf(_cardYourGetList)));
    return {makeYakuString(_cardYourGetList), std::move(points.values), points.total};
}

// Has a side effect: unless the computer is moving, each call also records the score for the
// current charNo. Use playerStakes to look at the score only.
YakuPoints GameScene::makeYakuPoint(const CardList& cards) {
    const match::YakuScore score = match::scoreYaku(idsOf(cards));
    YakuPoints points = pointsOf(score);
    // The computer's yaku are not recorded.
    if (!state().computerMoving()) match::recordPlayerYaku(score, state().charNo);
    return points;
}

int GameScene::calExp() const {
    return _round.experience();
}
