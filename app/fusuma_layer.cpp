/*
 * Slides two door pictures between the screen's sides and its middle. The flag given at creation
 * is the state the doors start in: doors created open choose a design and store it in
 * SharedObject, while doors created closed take the stored one, so the next scene can open the
 * same pair that the last one closed.
 */
#include "app/fusuma_layer.h"

#include <string>

#include "app/load_data.h"
#include "engine/actions/interval_actions.h"
#include "engine/nodes/director.h"
#include "engine/services/audio.h"
#include "engine/services/random.h"
#include "progress/shared_object.h"

using namespace yume;

namespace {
std::string doorFrame(const char* side, int design) {
    return "fusuma_" + std::string(side) + "_" + std::to_string(design) + ".jpg";
}
} // namespace

Ptr<FusumaLayer> FusumaLayer::create(bool open) { return makeInit<FusumaLayer>(open); }

bool FusumaLayer::initWithFlg(bool open) {
    if (!Layer::init()) return false;
    _visible = Director::shared().getVisibleSize();
    int design = 0;
    auto& shared = SharedObject::shared();
    if (open) {
        // A third of the openings show one of the six designs; the closing doors reuse it.
        if (Random::shared().next() % 3 == 0) {
            design = static_cast<int>(Random::shared().next() % 6);
            shared.setDoorDesign(design);
        } else {
            // 99 marks the plain case and is not a picture number: `design` stays 0 here, and
            // doors created closed that read 99 keep 0 too, so both load fusuma_l_0.jpg and
            // fusuma_r_0.jpg.
            shared.setDoorDesign(kDefaultDesign);
        }
    } else if (shared.getDoorDesign() != kDefaultDesign) {
        design = shared.getDoorDesign();
    }
    _leftDoor = LoadData::shared().spriteWithName(doorFrame("l", design));
    _rightDoor = LoadData::shared().spriteWithName(doorFrame("r", design));
    if (!_leftDoor || !_rightDoor) return false;
    // Each door is anchored on its inner edge: at width 320 the edges stand at 0 and 320 when
    // open, with the doors outside the screen, and meet at 160 when closed.
    _leftDoor->setAnchorPoint({1, 0.5f});
    _rightDoor->setAnchorPoint({0, 0.5f});
    const float w = _visible.width, h = _visible.height;
    if (open) {
        _leftDoor->setPosition(0, h / 2);
        _rightDoor->setPosition(w, h / 2);
    } else {
        _leftDoor->setPosition(w / 2, h / 2);
        _rightDoor->setPosition(w / 2, h / 2);
    }
    addChild(_leftDoor, 10);
    addChild(_rightDoor, 10);
    _isOpen = open;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setShieldsBeneath(true);
    return true;
}

bool FusumaLayer::init(bool open) { return initWithFlg(open); }

void FusumaLayer::moveDoors(Vec2 left, Vec2 right) {
    _leftDoor->runAction(MoveTo::create(0.1f, left));
    _rightDoor->runAction(MoveTo::create(0.1f, right));
}

void FusumaLayer::fusumaOpen() {
    AudioEngine::shared().playEffect("se_fusuma_open.mp3");
    moveDoors({0, _visible.height / 2}, {_visible.width, _visible.height / 2});
    _isOpen = true;
    // Touches pass from the start of the 0.1 second slide, not from its end.
    setTouchEnabled(false);
}

void FusumaLayer::fusumaClose() {
    AudioEngine::shared().playEffect("se_fusuma_close.mp3");
    Vec2 middle{_visible.width / 2, _visible.height / 2};
    moveDoors(middle, middle);
    _isOpen = false;
    holdTouches();
}

void FusumaLayer::holdTouches() {
    setTouchEnabled(true);
}
