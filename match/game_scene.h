#pragma once
// The standard match scene. One layer lives for all rounds of a match and presents the round's
// model (match/round/): touches become the model's plays, and each step of the model becomes the
// cards' moves, turns and captures, the announcements, the koi-koi question and the round's end,
// with their sounds and log lines. The scene holds no rule of play; its card lists are the sprites
// of the model's lists, in the same order. The methods are split by subject: the deal
// (game_scene_deal.cpp), the table layout (game_scene_table.cpp), yaku and scoring
// (game_scene_yaku.cpp).
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/fusuma_layer.h"
#include "engine/core/ref.h"
#include "engine/nodes/label.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"
#include "match/card.h"
#include "match/field_position.h"
#include "match/koikoi_layer.h"
#include "match/pile_view.h"
#include "match/round/round.h"
#include "match/round/rules_random.h"
#include "overlays/menu_button_layer.h"
#include "overlays/status_layer.h"
#include "results/round_result_source.h"

using CardList = std::vector<yume::Ptr<Card>>;
using PositionList = std::vector<yume::Ptr<FieldPosition>>;

// What makeYakuPoint gives the round result: "%d文" per yaku, in yaku order, and the total.
struct YakuPoints {
    std::vector<std::string> values;
    int total = 0;
};

using match::RoundTally;

class ScoreLayer;

class GameScene : public yume::Layer, public RoundResultSource {
  public:
    static constexpr int kCardTagBase = 3000;
    static constexpr int kStockZ = 4;
    static constexpr int kFieldZ = 15;
    static constexpr int kPileZ = 30;
    static constexpr int kEnemyHandZ = 40;
    static constexpr int kYourHandZ = 50;
    static constexpr int kZOrderCounterStart = 150;

    static yume::Ptr<yume::Scene> scene();
    static yume::Ptr<GameScene> create();
    bool init() override;

    // ---- deck and deal ----
    void initGame();
    // Tells the round-start listener, if any, that a new round's deck is about to be shuffled.
    void roundStarting();
    void makeAllCard();
    void distribute();
    void distributeAction();
    void removeAllCard();

    // ---- table layout ----
    PositionList generateYourCardPoint(int n);
    PositionList generateEnemyCardPoint(int n);
    void generateFieldCardPoint();
    void searchFieldAkiPosition();
    float generateRotationValue();
    void refreshCardList();
    void upMask();
    void downMask();

    // ---- yaku and scoring ----
    void dispYakuReach();
    std::vector<std::string> makeYakuString(const CardList& cards) const;
    YakuPoints makeYakuPoint(const CardList& cards);
    // What the player holds when asked to play on: the yaku formed with their values, and what
    // stopping now wins (the round result's total). Records nothing.
    RoundYaku playerStakes() const;
    int calExp() const;

    // Both sides' mon from the settings store, shown on their labels.
    void dispHp();

    // ---- scene set-up and save/resume ----
    GameScene();
    ~GameScene() override;
    void onEnter() override;
    void onExit() override;
    // The match scene that is in the running scene tree (from its entry to its exit), or null.
    // The simulator's players look for the match through it every frame.
    static GameScene* onScreen();
    void keyBackClicked() override;
    void keyMenuClicked() override {}
    // Escape on the table opens the in-match menu instead of leaving; on the round result it is
    // taken and does nothing (the result answers its own button).
    bool keyPressed(yume::Key key) override;
    // The whole set-up of a match: settings, purses, table dressing, overlays, doors, and then the
    // saved round or a new one. create() runs it; false when the scene cannot be built.
    bool setUpMatch();
    void showButton();
    void scrollBackground();
    void showBoss();
    void removeBoss();
    void fusumaOpen();
    void fusumaClose();
    void replaceScene();
    // Writes the round's fifteen lists to the save file; a failed write is only logged.
    void saveCardList();
    // Rebuilds the saved round and hands the move to the side whose turn it was.
    void continueGame();
    int getKoikoiFlg() const { return _round.state().koikoi; }
    bool getEnableVibe() const { return _enable_vibe; }
    bool getKoikoiNextCardPlayerFlg() const { return _round.state().bonusPlayer; }
    bool getKoikoiNextCardEnemyFlg() const { return _round.state().bonusEnemy; }

    // ---- yaku announcements ----
    // Announces the first name of _yakuEffectList with its celebration; when its title has gone,
    // announces the next one, and after the last one runs the step set by setAfterYakuShown.
    void showYaku();
    // What follows the announcements (the koi-koi decision).
    void setAfterYakuShown(std::function<void()> step) { _afterYakuShown = std::move(step); }
    // Confetti for the round result.
    void makeKamifubuki() override;
    // The fixed flower and raindrop points of the celebrations, made once at set-up.
    void makeEffectPoints();
    const std::vector<yume::Vec2>& getFlowerPoints() const { return _flowerPoints; }
    const std::vector<yume::Vec2>& getRaindropPoints() const { return _raindropPoints; }

    // ---- turn flow ----
    // A new round: deal, then the player's first move 3.0 s later.
    void startGame();
    void searchYourCard();
    void stopAllBlinkYourCard();
    void stopAllBlinkFieldCard();
    void allBlack();
    void allBlackClear();
    void cardToAkiField();
    void cardToField();
    void actionPostCard(Card* card, Card* target, float scale, bool newYaku, int order);
    void actionSePost1();
    void actionSePost2();
    void actionVibe();
    void nextCardPlayer();
    void turnFinish();
    // The round's announcements as the names of their title images, in order.
    void queueAnnouncements();
    void turnChange();
    void enemyTurnStart();
    Card* getCurrentCard() const { return _currentCard.get(); }
    Card* getTargetCard() const { return _targetCard.get(); }
    // The line shown while the player picks one of two field cards, and where it sits: between
    // the raised hand and the player's piles.
    static const char* const kChoiceLine;
    static constexpr float kChoiceLineY = 163;
    bool choiceLineShown() const;
    // The card the keyboard's focus is on, or null.
    Card* getKeyFocus() const { return _keyFocus.get(); }
    yume::Label* getChoiceLine() const { return _choiceLine.get(); }
    // The captured cards laid out to be read, while shown; null otherwise.
    PileView* getPileView() const { return _pileView.get(); }
    // Half the height of a side's pile row, the band a tap opens it from.
    static constexpr float kPileBandHalfHeight = 30;

    // ---- player's touch ----
    // The table claims a touch when it begins and acts where it ends.
    bool onTouchBegan(yume::Touch* touch) override;
    void onTouchEnded(yume::Touch* touch) override;
    void onTouchCancelled(yume::Touch* touch) override;

    // ---- computer ----
    void searchEnemyCard();
    void nextCardEnemy();
    // A wait or animation of the deal or of the computer's turn, in seconds at the game speed read
    // at set-up; `turnPaced` is for the steps both sides' turns share, paced on the computer's only.
    float paced(float seconds) const { return seconds * _pace; }
    float turnPaced(float seconds) const;

    // ---- koi-koi and round end ----
    // After the announcements: the mover's choice to play on or stop.
    void decideKoikoi();
    void showKoikoiLayer();
    void koikoi();
    void notKoikoi();
    void showWin();
    void showLose();
    void showDraw();
    void showScore();
    void restart() override;
    void finishGame() override;
    int getRoundResult() const { return _round.state().roundResult; }
    const std::string& getPlayerHpText() const;
    const std::string& getEnemyHpText() const;
    // What the round result reads and asks of the match.
    int roundResult() const override { return _round.state().roundResult; }
    std::vector<int> winnerCardIds() const override;
    RoundYaku winnerYaku() override;
    int roundExp() const override { return calExp(); }
    void setYakuButtonVisible(bool visible) override;
    void setMatchTouchEnabled(bool enabled) override { setTouchEnabled(enabled); }

    // ---- read by the overlays and the round result ----
    // Told as each round ends: 0 a draw (before the next deal), 1 or 2 the winner once the round
    // result has settled it. The simulator counts rounds with it.
    using RoundEndListener = std::function<void(GameScene& scene, int result)>;
    static void setRoundEndListener(RoundEndListener listener);
    // Told as each new round begins, before its deck is shuffled: the simulator reseeds the
    // round's generator there, so the twin runs of a balance study share each round's draws.
    using RoundStartListener = std::function<void(match::RoundState& state)>;
    static void setRoundStartListener(RoundStartListener listener);
    // The helps of either side in the matches built from now on: all of them in the game; balance
    // runs leave some out.
    static void setHelps(const match::Helps& helps);
    const CardList& getCardAllList() const { return _cardAllList; }
    const CardList& getCardYourList() const { return _cardYourList; }
    const CardList& getCardEnemyList() const { return _cardEnemyList; }
    const CardList& getCardFieldList() const { return _cardFieldList; }
    const CardList& getCardYourGetList() const { return _cardYourGetList; }
    // Captured piles by rank (20, 10, 5 or 1).
    const CardList& getCardEnemyPile(int rank) const { return this->*pileMember(false, rank); }
    const std::vector<std::string>& getYakuEffectList() const { return _yakuEffectList; }
    const PositionList& getFieldPosisionList() const { return _fieldPosisionList; }
    yume::Vec2 getAkiPosition() const { return _akiPosition; }
    int getZOrderCounter() const { return _zOrderCounter; }
    // The round the scene presents.
    const match::Round& round() const { return _round; }
    const match::RoundState& state() const { return _round.state(); }
    match::Phase getTurnPhase() const { return state().phase; }
    int getTorimoFlg() const { return state().torimo; }
    bool getEnemyCatchUpFlg() const { return state().catchUp; }
    const std::string& getReachPlayerText() const { return _reachPlayerText; }
    const std::string& getReachEnemyText() const { return _reachEnemyText; }
    int getHeroHp() const { return state().heroHp; }
    StatusLayer* getStatusLayer() const { return _statusLayer.get(); }
    MenuButtonLayer* getMenuButtonLayer() const { return _menuButtonLayer.get(); }
    // The koi-koi choice and the round result while they are on the table; null otherwise.
    KoikoiLayer* getShownKoikoiLayer() const;
    ScoreLayer* getShownScoreLayer() const;

  protected:
    // The round: its lists, flags and rules.
    match::Round _round;
    match::RoundState& roundState() { return _round.state(); }
    // The events of the last play made.
    match::Events _events;
    // Makes a play of the round and logs what it did; false (nothing changed) when it is not a
    // play of the moment. The rules' generator goes on from the round's in the next match.
    bool play(match::PlayKind kind, int card = 0);
    // The event of the last play of this kind; null when it had none.
    const match::Event* lastEvent(match::Event::Kind kind) const;
    // Each card's sprite by id, made when the round's cards are made.
    std::array<yume::Ptr<Card>, 125> _sprites;
    // A resumed round's get lists count with cards of their own, off the table, until the round
    // ends.
    std::array<yume::Ptr<Card>, 125> _countingSprites;
    // The sprite of a card of the round; made and put on the table at the stock when it has none
    // yet (a table laid out by hand).
    Card* spriteOf(int id);
    // The card lists below follow the model's lists again, after each of its steps.
    void syncLists();

    // The sprites of the round's lists, in the model's order.
    CardList _cardAllList;
    CardList _cardYourList;
    CardList _cardEnemyList;
    CardList _cardFieldList;
    CardList _cardYour_1_List, _cardYour_5_List, _cardYour_10_List, _cardYour_20_List;
    CardList _cardEnemy_1_List, _cardEnemy_5_List, _cardEnemy_10_List, _cardEnemy_20_List;
    CardList _cardNowGetList;
    CardList _cardYourGetList;
    CardList _cardEnemyGetList;
    std::vector<std::string> _yakuEffectList;
    PositionList _fieldPosisionList;

    // Screen: visible width and height and the field's centre line.
    float _winW = 320, _winH = 568, _yField = 319;

    // The table.
    yume::Vec2 _akiPosition;
    int _zOrderCounter = kZOrderCounterStart;
    yume::Ptr<yume::Sprite> _maskSprite;
    yume::Ptr<yume::Label> _playerHpLabel, _playerReachLabel, _enemyHpLabel, _enemyReachLabel;
    std::string _reachPlayerText, _reachEnemyText;

    // ---- scene set-up and save/resume ----
    bool _enable_vibe = true;
    float _pace = 1;
    // The table's dressing; the mood background is shown while a koi-koi call is in force.
    yume::Ptr<yume::Sprite> _background, _moodBackground;
    std::array<yume::Ptr<yume::Sprite>, 3> _stains;
    yume::Ptr<StatusLayer> _statusLayer;
    yume::Ptr<MenuButtonLayer> _menuButtonLayer;
    yume::Ptr<FusumaLayer> _fusumaLayer;
    // The fifteen lists in the save file's order.
    std::array<CardList*, 15> savedLists();
    // A card of a resumed round on the table, face up or down, at its z-order.
    yume::Ptr<Card> restoreCard(int id, bool faceUp, int zOrder);

    // ---- yaku announcements ----
    std::function<void()> _afterYakuShown;
    std::vector<yume::Vec2> _flowerPoints, _raindropPoints;
    // Announcement of one yaku image; `last` when no name follows it.
    void announceYaku(const std::string& name, int index, bool last);
    void afterYakuShown();

    // ---- turn flow ----
    yume::Ptr<Card> _currentCard, _targetCard;
    // The touch the table is following; one at a time.
    int _touchId = -1;
    // What follows a card's landing, by where the round stands after it.
    std::function<void()> followUpAfterLanding();
    // The drawn card turned up, then discarded, captured, or waiting for the player.
    void presentDrawnCard(const match::Event& drew);
    // The koi-koi call, made by either side, and the mover's stop, as the table shows them.
    void presentKoikoi(bool first);
    void presentStop(bool callCleared);
    void playerTouchAt(yume::Vec2 point);
    void touchHandCard(yume::Vec2 point);
    void touchFieldCard(yume::Vec2 point);
    // The hand card touched at `point`, or null.
    Card* handCardAt(yume::Vec2 point) const;
    // The plays a touch or a key makes: a hand card, and one of the two field cards of a choice.
    void playHandCard(yume::Ptr<Card> card);
    void chooseFieldCard(yume::Ptr<Card> target);
    // The field cards the waiting card may take, in the field's order.
    CardList choiceCards() const;

    // ---- keyboard play (game_scene_keys.cpp) ----
    // The cards the arrows move over now: the hand on the player's move, the two field cards of
    // an open choice; empty otherwise.
    CardList keyFocusCards() const;
    void moveKeyFocus(int step);
    void playKeyedHandCard(yume::Ptr<Card> card);
    // Marks `card` as the focused one (null: none).
    void showKeyFocus(Card* card);
    yume::Ptr<Card> _keyFocus;

    // ---- the player's choice between two field cards (game_scene_choice.cpp) ----
    // `waiting` (the played or drawn card) held lit above the veil, its two matches blinking,
    // and the line asking for one of them; closeChoice takes it all back.
    void offerChoice(Card* waiting);
    void closeChoice();
    // A touch the table cannot take now (the deal, a card in flight, the computer's turn): the
    // touched card shakes lightly.
    void cueNotNow(Card* touched);
    yume::Ptr<yume::Label> _choiceLine;

    // ---- reading the captured piles (game_scene_piles.cpp) ----
    // A tap on a side's pile row lays that side's captured cards out until the next tap, which
    // only closes it; true when the tap was the piles'.
    bool tapOnPiles(yume::Vec2 point);
    yume::Ptr<PileView> _pileView;

    // ---- koi-koi and round end ----
    // The choice and the result shown last, until they are answered.
    yume::Ptr<KoikoiLayer> _koikoiLayer;
    yume::Ptr<ScoreLayer> _scoreLayer;
    // A title image over the field: fades in, stays a second, grows away, then `next`.
    void showBanner(const std::string& image, std::function<void()> next);
    void fadeMoodBackground(bool in);

  private:
    // Stock, hands, field and the eight piles: every card of the round lies in one of them.
    std::array<CardList*, 12> tableLists() {
        return {&_cardAllList,      &_cardYourList,     &_cardEnemyList,     &_cardFieldList,
                &_cardYour_1_List,  &_cardYour_5_List,  &_cardYour_10_List,  &_cardYour_20_List,
                &_cardEnemy_1_List, &_cardEnemy_5_List, &_cardEnemy_10_List, &_cardEnemy_20_List};
    }
    // The hand points of n cards, with their spacing logged (the positions' points).
    std::vector<yume::Vec2> yourCardPoints(int n) const;
    std::vector<yume::Vec2> enemyCardPoints(int n) const;
    // The captured pile of a side for a rank (20, 10, 5, anything else 1).
    static CardList GameScene::*pileMember(bool your, int rank);
    // Empties every list of the round (the cards stay where they are).
    void clearRoundLists();
    // The round's cards as ids.
    static match::IdList idsOf(const CardList& cards);
};
