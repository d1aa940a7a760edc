// The presentation after the settlement: the winner's yaku, the total, the purses counting
// down, the experience counting with its level-up notice.
#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "app/load_data.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "progress/saturating.h"
#include "results/result_store.h"
#include "results/score_layer.h"

using namespace yume;

namespace {

// The constants up to kCloseButtonRaise hold seconds for the two delays, a layer order for the
// notice and a raise in layout units. kCountStep is the delay asked for between two counting
// steps, so a difference of 50 takes 50 steps and at least about half a second.
constexpr float kRowPause = 0.5f;
constexpr float kCountStep = 0.01f;
constexpr Color3B kRed{255, 0, 0};
// The experience rows sit below the purse rows, one row left empty between them.
constexpr int kExperienceRow = 3;
constexpr int kNoticeZ = 200;
constexpr float kCloseButtonRaise = 50;

// A count with its unit ("12文", "12 pt"). The counting rewrites these a hundred times a
// round, so they are put together in place, without printf or a string of their own.
class CountText {
  public:
    CountText(int value, std::string_view unit) {
        // The 11 characters of kDigits fit even the smallest 32-bit int, so to_chars cannot run
        // out of room here and its error code goes unread. It writes no terminating zero, which is
        // why the length is kept in _size. In UTF-8, 12 with "文" gives 2 + 3 = 5 bytes. A unit
        // longer than kUnit bytes would be cut off.
        char* end = std::to_chars(_chars, _chars + kDigits, value).ptr;
        _size = static_cast<size_t>(end - _chars) + unit.copy(end, kUnit);
    }
    // The view points into this object. Passing mon(...) straight to a call is fine because the
    // temporary lives until the call ends, but a stored view would dangle.
    operator std::string_view() const { return {_chars, _size}; }

  private:
    static constexpr size_t kDigits = 11, kUnit = 8; // "-2147483648", and room for any unit here
    char _chars[kDigits + kUnit];
    size_t _size;
};

CountText mon(int value) {
    return {value, "文"};
}

CountText pt(int value) {
    return {value, " pt"};
}

// Played at every step of the counting, so its name is made once rather than at each step.
const std::string kCounterSound = "se_counter.mp3";

void playEffect(const std::string& name) {
    AudioEngine::shared().playEffect(name);
}

// A missing label is skipped, so the counting carries on to its end even when a text could not be
// made.
void setText(Label* label, std::string_view text) {
    if (label) label->setString(text);
}

} // namespace

void ScoreLayer::startPresentation() {
    showYakuRow(0);
}

// Shows one row per call and schedules itself for the next index, so the rows appear half a second
// apart. Only indices present in both lists are shown. Past the last of them, or at once when
// there is none, control goes to showTotal().
void ScoreLayer::showYakuRow(size_t index) {
    const size_t rows = std::min(_yaku.names.size(), _yaku.values.size());
    if (index >= rows) {
        showTotal();
        return;
    }
    playEffect("se_tsutsumi.mp3");
    _rowCounter = static_cast<int>(index);
    addText(_yaku.names[index], 0.05f * _winW + 8, rowY(_rowCounter));
    addText(_yaku.values[index], 0.25f * _winW, rowY(_rowCounter));
    // Leaves the counter on the first free row, which is where showTotal() puts its line.
    ++_rowCounter;
    after(kRowPause, [this, index] { showYakuRow(index + 1); });
}

void ScoreLayer::showTotal() {
    playEffect("se_tsutsumi.mp3");
    addText("合計", 0.05f * _winW + 8, rowY(_rowCounter));
    addText(mon(_settlement.points), 0.25f * _winW, rowY(_rowCounter));
    // The purse rows start again from row 0, since they stand in a column further right than the
    // yaku.
    _rowCounter = 0;
    after(kRowPause, [this] { showPurses(); });
}

void ScoreLayer::showPurses() {
    playEffect("se_tsutsumi.mp3");
    const float caption = 0.4f * _winW + 8, value = 0.8f * _winW;
    addText(_charName, caption, rowY(_rowCounter));
    Label* heroPurse = addText(mon(_settlement.heroBefore), value, rowY(_rowCounter), kTagHeroHp);
    ++_rowCounter;
    addText("あなた", caption, rowY(_rowCounter));
    Label* playerPurse = addText(mon(_settlement.playerBefore), value, rowY(_rowCounter), kTagPlayerHp);
    ++_rowCounter;
    // Only the loser's purse counts: the opponent's when the player won, the player's otherwise.
    // The label chosen here and the start value in _purseShown must belong to the same side.
    _countedPurse = _settlement.playerWon ? heroPurse : playerPurse;
    // Kept apart from _countedPurse because finishCounting() repaints the player's purse after a
    // refill, whichever purse was counted.
    _playerPurse = playerPurse;
    _purseShown = _settlement.playerWon ? _settlement.heroBefore : _settlement.playerBefore;
    after(kRowPause, [this] { countPurse(); });
}

// The loser's purse counts down to its new value, stopping at 0 when the round overshoots it.
void ScoreLayer::countPurse() {
    // For the player the target is the value right after the round, not playerAfter. A refill is
    // shown later, together with the level-up notice.
    const int target = _settlement.playerWon ? _settlement.heroAfter : _settlement.playerAfterRound;
    // From 3 with a target of -2 the label shows 2, 1 and 0, and then the second condition ends
    // the count. A target at or above the shown value changes nothing and goes on to the
    // experience.
    if (_purseShown > target && _purseShown > 0) {
        --_purseShown;
        setText(_countedPurse, mon(_purseShown));
        playEffect(kCounterSound);
        after(kCountStep, [this] { countPurse(); });
        return;
    }
    after(kRowPause, [this] { showExperience(); });
}

void ScoreLayer::showExperience() {
    playEffect("se_tsutsumi.mp3");
    const results::ExperienceGain& exp = _settlement.experience;
    const float caption = 0.4f * _winW + 8, value = 0.8f * _winW;
    _rowCounter = kExperienceRow;
    const bool doubled = results::experienceDoubled();
    if (Label* label = addText(doubled ? "獲得経験値×2倍" : "獲得経験値", caption, rowY(_rowCounter));
        label && doubled)
        label->setColor(kRed);
    _expEarnedLabel = addText(pt(exp.earned), value, rowY(_rowCounter), kTagExpEarned);
    if (_expEarnedLabel && exp.bonusOpponent) _expEarnedLabel->setColor(kRed);
    ++_rowCounter;
    addText("次のレベルまで", caption, rowY(_rowCounter));
    _expRemainLabel = addText(pt(exp.remainBefore), value, rowY(_rowCounter), kTagExpRemain);
    ++_rowCounter;

    _expShown = exp.earned;
    _remainShown = exp.remainBefore;
    _countingState = kCounting;
    after(kRowPause, [this] { countExperience(); });
}

void ScoreLayer::countExperience() {
    if (_expShown < 1) {
        finishCounting();
        return;
    }
    const results::ExperienceGain& exp = _settlement.experience;
    if (_countingState == kSkipRequested) {
        _expShown = 0;
        _remainShown = exp.remainAfter;
    } else {
        --_expShown;
        const int was = _remainShown;
        _remainShown = progress::saturatingAdd(_remainShown, -1);
        // The count wraps into the new level.
        if ((was == 1 && _remainShown == 0) || _remainShown < 0) _remainShown = exp.nextRequirement;
    }
    // The earned line keeps saying what was earned; only the way to the next level counts.
    setText(_expRemainLabel, pt(_remainShown));
    playEffect(kCounterSound);
    after(kCountStep, [this] { countExperience(); });
}

// Runs twice when a level-up is pending: first to open the notice, then again from closeLevelUp(),
// which has cleared the flag, to reach endOfCounting().
void ScoreLayer::finishCounting() {
    if (!_levelUpPending) {
        endOfCounting();
        return;
    }
    setTouchEnabled(false);
    playEffect("se_yaku.mp3");
    // The notice is created once and afterwards only hidden and shown, so its scale has to be put
    // back to 0 before each opening.
    if (!_notice) {
        _notice = LoadData::shared().spriteOrEmpty("notice_levelup.jpg");
        _notice->setAnchorPoint({0.5f, 0.5f});
        _notice->setPosition(_winW / 2, _winH / 2);
        addChild(_notice, kNoticeZ);
    }
    _notice->setVisible(true);
    _notice->setScale(0);
    _notice->runAction(ScaleTo::create(0.1f, 1));

    // The notice is centred, so this is the height of its lower edge. In a window 568 high, a
    // notice 300 high has its edge at 134 and the button's centre at 184.
    const float bottom = _winH / 2 - _notice->getContentSize().height / 2;
    auto close = MenuItemImage::create("btn_half_close.png", "btn_half_close_on.png",
                                       [this](Ref*) { closeLevelUp(); });
    if (close) {
        close->setAnchorPoint({0.5f, 0.5f});
        close->setPosition(_winW / 2, bottom + kCloseButtonRaise);
        _closeMenu = Menu::createWith(close);
        _closeButton = close;
        _closeMenu->setPosition(0, 0);
        _closeMenu->setTouchPriority(kMenuPriority);
        addChild(_closeMenu, kNoticeZ + 1);
    } else {
        // Without its button the notice could never close: go on as if it had been closed.
        log("#### ScoreLayer: no close button for the level-up notice");
        after(kRowPause, [this] { closeLevelUp(); });
    }

    // The refilled amount replaces the counted one here, in red, while the notice is up.
    if (_settlement.purseRefilled) {
        if (_playerPurse) {
            _playerPurse->setColor(kRed);
            _playerPurse->setString(mon(_settlement.playerAfter));
        }
    }
}

void ScoreLayer::closeLevelUp() {
    // Makes a second call harmless: without it, another close would run endOfCounting() again.
    if (!_levelUpPending) return;
    if (_notice) _notice->setVisible(false);
    if (_closeMenu) {
        _closeMenu->removeFromParent();
        _closeMenu = nullptr;
        _closeButton = nullptr;
    }
    // Must be cleared before finishCounting() is called, or that call would open the notice again.
    _levelUpPending = false;
    playEffect("se_tap.mp3");
    finishCounting();
}

void ScoreLayer::endOfCounting() {
    showButton(kTagShare);
    if (_settlement.matchOver()) {
        // "saikai" stays as the settlement left it until the final result is left: a program
        // that ends before then goes on to that final result next time (final_result_due.h).
        showButton(kTagFinish);
        after(kRowPause, [this] { playResultBanner(); });
    } else {
        showButton(kTagLeave);
        showButton(kTagContinue);
    }
}
