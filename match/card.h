#pragma once
// One hanafuda card on the table: a sprite carrying the card's identity, with the animations the
// match moves, turns, highlights and dims it with. Where the card lies is told by the match's
// lists, never by the card.
#include <array>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/nodes/sprite.h"

class Card : public yume::Sprite {
  public:
    static constexpr int kNoOwner = 999;

    // The atlas frames cards are drawn from, looked up by name in the frame cache. Cards made
    // together (a round's deck) share one look-up. The frames belong to the cache, so a set is
    // only good until the cache is next loaded or cleared: look them up again for each batch.
    struct Frames {
        yume::SpriteFrame* back = nullptr;
        yume::SpriteFrame* white = nullptr;
        yume::SpriteFrame* dark = nullptr;
        std::array<yume::SpriteFrame*, 48> faces{}; // the 48 cards, month by month
        // The back, the tints and every face.
        static Frames lookUp();
        // The back, the tints and the face of the one card `id` (none for an id that is no card).
        static Frames lookUp(int id);
        // Null for an id that is no card, or whose face was not looked up or is missing.
        yume::SpriteFrame* face(int id) const;
    };

    // A face-down card for the id; null when any of its images is missing.
    static yume::Ptr<Card> gameSprite(int id);
    static yume::Ptr<Card> gameSprite(int id, const Frames& frames);
    // Every atlas frame a card is drawn from: the back, the two tints and the 48 faces.
    static std::vector<std::string> frameNames();
    bool initSprite(int id, const Frames& frames);

    // ---- animations (seconds; an order n starts n x 0.05 s late) ----
    // Deal: move and scale together in 0.2 s, then turn face up if asked.
    void actionKubaru(yume::Vec2 point, float scale, int order, bool turn);
    void actionMekuru();
    void actionMekuru2();
    void actionFuseru();
    void actionFuseru2();
    void actionMove(yume::Vec2 point, float scale, float angle, int order);
    void startBlink();
    void stopBlink();
    // Lit steadily (the card waiting for the player's choice) until stopBlink.
    void holdHighlight();
    // The keyboard's focus: a gold frame round the card.
    void setFocused(bool focused);
    bool isFocused() const { return focusFrame != nullptr; }
    void black();
    void blackClear();
    // The celebration's card: turns up, flashes, then shrinks away and leaves the scene.
    void dispYaku();
    void fadeout(float duration, float delay);
    void actionOK(bool withShadow);
    void actionNG();
    void drawShadow();
    // Shows the back (true) or the face (false) by visibility instead of scale.
    void setUraOmote(bool back);

    // ---- identity and flags ----
    int getCardNo() const { return _cardNo; }
    void setCardNo(int n) { _cardNo = n; }
    int getTsukiNo() const { return _tsukiNo; }
    void setTsukiNo(int n) { _tsukiNo = n; }
    int getCardIdNo() const { return _cardIdNo; }
    void setCardIdNo(int n) { _cardIdNo = n; }
    int getOwnnerNo() const { return _ownnerNo; }
    void setOwnnerNo(int n) { _ownnerNo = n; }
    bool getTouch() const { return touch; }
    void setTouch(bool t) { touch = t; }
    bool getOpened() const { return opened; }
    void setOpened(bool o) { opened = o; }

    int rankPoint = 0;
    bool yakuMember = false;
    bool touch = true;
    bool opened = false;
    bool shadowDrawn = false;

    yume::Sprite* getBackSprite() const { return backSprite; }
    yume::Sprite* getFaceSprite() const { return faceSprite; }
    yume::Sprite* getWhiteSprite() const { return whiteSprite; }
    yume::Sprite* getBlackSprite() const { return blackSprite; }

  private:
    int _cardNo = 0;
    int _tsukiNo = 0;
    int _cardIdNo = 0;
    int _ownnerNo = kNoOwner;
    // Children of the card, kept alive by it.
    yume::Sprite* backSprite = nullptr;
    yume::Sprite* faceSprite = nullptr;
    yume::Sprite* whiteSprite = nullptr;
    yume::Sprite* blackSprite = nullptr;
    yume::Node* focusFrame = nullptr;
};
