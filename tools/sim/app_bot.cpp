/*
 * Moves the application through its screens outside a match, one look and at most one tap per
 * call. The running scene decides who handles the call: the match bot, the title or the final
 * result. The title handler passes on to the version check until the title has started, and to the
 * level panel when that is open. The handlers share the last seen screen and two flags, which keep
 * a button from being tapped again during a transition and let a match count as completed only
 * when the title returns after its result.
 */
#include "tools/sim/app_bot.h"

#include <algorithm>

#include "engine/nodes/director.h"
#include "match/game_scene.h"
#include "online/download_layer.h"
#include "online/update_layer.h"
#include "results/continue_layer.h"
#include "results/review_layer.h"
#include "results/score_scene.h"
#include "title/title_scene.h"
#include "tools/sim/taps.h"

using namespace yume;

namespace sim {

namespace {

// Null entries in the list are skipped, and the first node with the tag wins.
Node* withTag(const std::vector<Node*>& hitList, int tag) {
    auto it = std::find_if(hitList.begin(), hitList.end(), [tag](Node* n) { return n && n->getTag() == tag; });
    return it == hitList.end() ? nullptr : *it;
}

} // namespace

AppBot::AppBot(const Options& options, PlayerBot& matchBot) : _o(options), _matchBot(matchBot) {}

// Called every frame: the name is copied only when the screen changes.
void AppBot::enter(std::string_view screen) {
    if (_screen == screen) return;
    _screen = screen;
    ++_screenChanges;
}

AppBot::Step AppBot::act(Headless& headless) {
    Scene* running = Director::shared().getRunningScene();
    if (!running) {
        enter("no scene");
        return Step::Stuck;
    }
    // A match bot with nothing to touch reports Waiting, not Stuck, since animations and the
    // computer's turn pass without input.
    if (PlayerBot::runningMatch()) {
        enter("match");
        return _matchBot.act(headless) ? Step::Acted : Step::Waiting;
    }
    if (auto* title = childOf<TitleScene>(*running)) return onTitle(headless, *title);
    if (auto* result = childOf<ScoreScene>(*running)) return onFinalResult(headless, *result);
    enter("an unknown scene");
    return Step::Stuck;
}

AppBot::Step AppBot::onTitle(Headless& headless, TitleScene& title) {
    // A different address means a new title screen. The final result set _matchEnding, so the
    // first look at the next title adds one to the completed matches and clears the flag; later
    // frames of the same title add nothing.
    if (_seen != &title) {
        _seen = &title;
        _leaving = false;
        if (_matchEnding) ++_completedMatches;
        _matchEnding = false;
    }
    if (!title.isStarted()) return onVersionCheck(headless, title);
    if (auto* review = childOf<ReviewLayer>(title)) {
        enter("title: review prompt");
        return tapButton(headless, review->getCloseButton()) ? Step::Acted : Step::Waiting;
    }
    if (auto* dialog = childOf<ContinueLayer>(title)) {
        enter("title: resume dialog");
        // _leaving is set only after a tap that succeeded, so a button that cannot be tapped yet
        // is tried again on the next call.
        if (!tapButton(headless, dialog->getYesButton())) return Step::Waiting;
        _leaving = true;
        return Step::Acted;
    }
    // This check stands below the resume dialog because choosing a level already sets _leaving,
    // and the dialog that may follow still has to be answered. Above the menus, it stops further
    // taps while the doors close.
    if (_leaving) {
        enter("title: doors to the match");
        return Step::Waiting;
    }
    // Asked before the main menu, so an open panel is handled even if the menu behind it still
    // counts as visible.
    if (!title.levelHitList().empty()) return onLevelPanel(headless, title);

    if (ScrollView* main = title.getMainContents(); main && main->isVisible()) {
        enter("title: main menu");
        if (Node* plate = withTag(title.mainHitList(), TitleScene::kMainCharBase + _o.charNo))
            return tapInList(headless, *main, *plate) ? Step::Acted : Step::Waiting;
        // Not an opponent of the current season: through the new-game list.
        if (Node* newGame = withTag(title.mainHitList(), TitleScene::kButtonShinki))
            return tapInList(headless, *main, *newGame) ? Step::Acted : Step::Waiting;
        // Neither the opponent's plate nor the new-game button is in the list, so waiting would
        // not help.
        return Step::Stuck;
    }
    if (Node* list = title.getShinkiContents(); list && list->isVisible()) {
        enter("title: new-game list");
        ScrollView* view = title.getShinkiScrollView();
        Node* plate = withTag(title.shinkiHitList(), TitleScene::kShinkiCharBase + _o.charNo);
        if (!view || !plate) {
            enter("title: new-game list without opponent " + std::to_string(_o.charNo));
            return Step::Stuck;
        }
        return tapInList(headless, *view, *plate) ? Step::Acted : Step::Waiting;
    }
    // Some other sub-menu: back to the main menu.
    enter("title: a sub-menu");
    headless.pressBack();
    return Step::Acted;
}

// The version check and the season download run before the title's menus appear.
AppBot::Step AppBot::onVersionCheck(Headless& headless, TitleScene& title) {
    // The prompt ends the run as Stuck, because no tap made here gets past it.
    if (childOf<UpdateLayer>(title)) {
        enter("title: the update prompt (this application is outdated)");
        return Step::Stuck;
    }
    auto* download = childOf<DownloadLayer>(title);
    if (!download) {
        enter("title: checking the version");
        return Step::Waiting;
    }
    Node* buttons = download->getChildByTag(DownloadLayer::kTagButtons);
    // Gives null when the button container or the tag is absent, or when the child is not a
    // MenuItem.
    auto button = [buttons](int tag) { return buttons ? dynamic_cast<MenuItem*>(buttons->getChildByTag(tag)) : nullptr; };
    switch (download->state()) {
    case DownloadLayer::State::Running:
        enter("title: downloading seasons");
        return Step::Waiting;
    case DownloadLayer::State::Finished:
        enter("title: download finished");
        return tapButton(headless, button(DownloadLayer::kTagFinish)) ? Step::Acted : Step::Waiting;
    case DownloadLayer::State::Failed:
        enter("title: download failed");
        // A failed download is skipped, not retried, so the bot can go on to the title without it.
        return tapButton(headless, button(DownloadLayer::kTagSkip)) ? Step::Acted : Step::Waiting;
    }
    return Step::Waiting;
}

AppBot::Step AppBot::onLevelPanel(Headless& headless, TitleScene& title) {
    enter("title: level panel");
    // The level asked for when the panel offers it, else the highest it offers.
    Node* chosen = withTag(title.levelHitList(), TitleScene::kLevelBase + _o.level);
    // Tags grow with the level, so the largest tag is the highest level. If the panel offers
    // levels 1 to 3 and level 5 was asked for, the button for level 3 is taken.
    if (!chosen)
        for (Node* button : title.levelHitList())
            if (button && (!chosen || button->getTag() > chosen->getTag())) chosen = button;
    // Reached when the list holds nothing but null entries.
    if (!chosen) return Step::Stuck;
    tapNode(headless, *chosen);
    // Without a saved match the doors close at once; with one the resume dialog comes first.
    _leaving = true;
    return Step::Acted;
}

AppBot::Step AppBot::onFinalResult(Headless& headless, ScoreScene& result) {
    // The title left _leaving set when the match began, so it is cleared here; otherwise the
    // finish button would never be tapped.
    if (_seen != &result) {
        _seen = &result;
        _leaving = false;
        _matchEnding = true;
    }
    // Stands above the _leaving check so that an ending which appears after the finish button was
    // tapped is still dismissed. The tap goes to the middle of the visible area once the ending
    // allows leaving.
    if (EndingLayer* ending = result.getEnding()) {
        enter("ending");
        if (!ending->mayLeave()) return Step::Waiting;
        const Size visible = Director::shared().getVisibleSize();
        headless.tap({visible.width / 2, visible.height / 2});
        return Step::Acted;
    }
    enter("final result");
    if (_leaving) return Step::Waiting;
    if (!tapButton(headless, result.getFinishButton())) return Step::Waiting;
    _leaving = true;
    return Step::Acted;
}

} // namespace sim
