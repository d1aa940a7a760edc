#pragma once
// Taps the simulator's players make: on an engine button, or on any node, the way a finger would.
#include "engine/backends/headless/headless.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/scroll_view.h"

namespace sim {

// The first child of `parent` that is a T.
template <class T> T* childOf(const yume::Node& parent) {
    for (auto& c : parent.getChildren())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

// A tap in the middle of a visible, enabled button whose menu takes touches; false otherwise.
bool tapButton(yume::Headless& headless, yume::MenuItem* item);
// A tap in the middle of `node` as it stands on the screen.
void tapNode(yume::Headless& headless, const yume::Node& node);
// `node` lies in the list of `view`: when its middle is outside the view, drags the list towards
// it (one drag) and returns false; otherwise taps it and returns true.
bool tapInList(yume::Headless& headless, yume::ScrollView& view, const yume::Node& node);

} // namespace sim
