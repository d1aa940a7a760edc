/*
 * Makes table positions; the point is set only when creation succeeded.
 */
#include "match/field_position.h"

yume::Ptr<FieldPosition> FieldPosition::create() {
    return yume::makeInit<FieldPosition>();
}

yume::Ptr<FieldPosition> FieldPosition::create(yume::Vec2 point) {
    yume::Ptr<FieldPosition> p = create();
    if (p) p->setPoint(point);
    return p;
}
