#pragma once
// One place on the table: a slot of the field or a hand position.
#include "engine/core/geometry.h"
#include "engine/core/ref.h"

class FieldPosition : public yume::Ref {
  public:
    // A position at (0, 0).
    static yume::Ptr<FieldPosition> create();
    static yume::Ptr<FieldPosition> create(yume::Vec2 point);
    bool init() { return true; }

    yume::Vec2 getPoint() const { return _point; }
    void setPoint(yume::Vec2 p) { _point = p; }
    // Kept with the slot; the table decides occupancy from the cards' boxes instead.
    bool getFlag() const { return _flag; }
    void setFlag(bool f) { _flag = f; }

  private:
    yume::Vec2 _point;
    bool _flag = false;
};
