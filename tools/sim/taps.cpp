#include "tools/sim/taps.h"

#include <algorithm>

using namespace yume;

namespace sim {

bool tapButton(Headless& headless, MenuItem* item) {
    if (!item || !item->isVisibleInTree() || !item->isEnabled()) return false;
    if (auto* menu = dynamic_cast<Menu*>(item->getParent()); menu && !menu->isEnabled()) return false;
    tapNode(headless, *item);
    return true;
}

void tapNode(Headless& headless, const Node& node) {
    const Rect box = node.getWorldBoundingBox();
    headless.tap({box.getMidX(), box.getMidY()});
}

bool tapInList(Headless& headless, ScrollView& view, const Node& node) {
    const Rect box = node.getWorldBoundingBox();
    const Rect shown = view.getViewRect();
    const Vec2 middle{box.getMidX(), box.getMidY()};
    // A margin keeps the tap off the view's edges, where the list is clipped.
    const float margin = std::min(20.0f, shown.size.height / 4);
    const float low = shown.getMinY() + margin, high = shown.getMaxY() - margin;
    if (middle.y >= low && middle.y <= high) {
        headless.tap(middle);
        return true;
    }
    // Drag the list so the node comes to the middle of the view, at most half a view at a time.
    const float wanted = shown.getMidY() - middle.y;
    const float step = std::clamp(wanted, -shown.size.height / 2, shown.size.height / 2);
    const Vec2 from{shown.getMidX(), shown.getMidY() - step / 2};
    headless.drag(from, {from.x, from.y + step}, 4);
    return false;
}

} // namespace sim
