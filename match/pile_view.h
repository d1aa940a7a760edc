#pragma once
// One side's captured cards laid out to be read: face up in rows of eight, brights first, then
// たね, 短冊 and かす, over a dark veil, with whose they are on top. It shows copies of the cards
// and takes no touch, so the round goes on beneath it untouched.
#include <string>
#include <vector>

#include "engine/nodes/label.h"
#include "engine/nodes/scene.h"

class PileView : public yume::LayerColor {
  public:
    static constexpr int kColumns = 8;
    static constexpr float kCardScale = 0.6f;
    static constexpr float kStepX = 38, kStepY = 56;
    static constexpr float kTopRatio = 0.78f; // the first row's centre, of the visible height

    // `ids` in the order shown; null when the veil cannot be made.
    static yume::Ptr<PileView> create(const std::string& owner, const std::vector<int>& ids);
    bool init(const std::string& owner, const std::vector<int>& ids);

    // Where the card at `index` lies, for a visible size of W x H.
    static yume::Vec2 cardPoint(size_t index, float W, float H);
    const std::vector<int>& shownIds() const { return _ids; }
    yume::Label* getTitle() const { return _title.get(); }

  private:
    std::vector<int> _ids;
    yume::Ptr<yume::Label> _title;
};
