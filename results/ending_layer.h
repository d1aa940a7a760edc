#pragma once
// The closing sequence of one opponent, played on leaving the final result of a won top-level
// match: over a black screen the opponent's nine items rise one after another, then its framed
// picture rises and fades away, and its profile text fades in. The first time it can be left only
// once it has ended (71.5 s); once watched to the end ("skip_<char_no>"), a tap leaves at any time.
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"

class EndingLayer : public yume::LayerColor {
  public:
    static constexpr int kTouchPriority = -129;
    static constexpr int kItemsPerOpponent = 9;
    static constexpr float kItemInterval = 5;    // between the starts of two items
    static constexpr float kPictureAfter = 50;   // when the picture starts to rise
    static constexpr float kWhiteFadeAt = 60.5f; // the picture fades, the profile follows
    static constexpr float kSequenceLength = 71.5f;
    static constexpr int kTagPicture = 10;

    static yume::Ptr<EndingLayer> create();
    bool init() override;

    // Every touch is taken; one that ends while leaving is allowed goes to the title.
    bool onTouchBegan(yume::Touch* touch) override;
    void onTouchEnded(yume::Touch* touch) override;
    // Stops the music and goes to the title when leaving is allowed; false (nothing done) before.
    bool leaveIfAllowed();

    // ---- read by tests ----
    int getCharNo() const { return _charNo; }
    bool mayLeave() const { return _mayLeave; }
    bool isFinished() const { return _finished; }
    yume::Label* getProfileLabel() const { return _profile.get(); }
    // Null once it has faded away.
    yume::Node* getPicture() const { return getChildByTag(kTagPicture); }
    yume::Sprite* getTouchPrompt() const { return _touchPrompt.get(); }
    yume::ParticleSystem* getConfetti() const { return _confetti.get(); }

  private:
    void addConfetti();
    void addProfile(const yume::ValueMap& seasonDic);
    void addItem(int index, const yume::ValueMap& seasonDic);
    void addPicture();
    void whiteFade();
    void endOfSequence();

    float _winW = 320, _winH = 568;
    int _charNo = 1;
    bool _mayLeave = false, _finished = false;
    yume::Ptr<yume::Label> _profile;
    yume::Ptr<yume::Sprite> _touchPrompt;
    yume::Ptr<yume::ParticleSystem> _confetti;
};
