/*
 * Shows the player's record as one right-aligned line. The label starts empty and takes its text
 * from stored progress whenever updateStatus runs, first in init; later changes need another call
 * to appear.
 */
#include "overlays/status_layer.h"

#include <cstdio>

#include "app/dimension_utils.h"
#include "engine/nodes/director.h"
#include "progress/keys.h"

using namespace yume;
namespace keys = progress::keys;

float overlayTopLine() { return DimensionUtils::convertPointBaseRatio(0.37f, 0.98f).y; }

Ptr<StatusLayer> StatusLayer::create() { return makeInit<StatusLayer>(); }

bool StatusLayer::init() {
    if (!Layer::init()) return false;
    _label = Label::createWithTTF("", "", 11);
    _label->setAnchorPoint({1, 0.5f});
    _label->setPosition(Director::shared().getWinSize().width - 5, overlayTopLine());
    addChild(_label, 200);
    updateStatus();
    return true;
}

std::string StatusLayer::statusText() {
    char text[128];
    // The arguments follow the order of the text: level 3, 12 wins, 8 losses and a streak of 2
    // give "LV3  12勝8敗  2連勝中".
    std::snprintf(text, sizeof text, "LV%d  %d勝%d敗  %d連勝中", progress::get(keys::kPlayerLevel),
                  progress::get(keys::kWinCount), progress::get(keys::kLoseCount), progress::get(keys::kMissionRenshou));
    return text;
}

void StatusLayer::updateStatus() { _label->setString(statusText()); }
