#pragma once
// A dialog over the screen: a full-screen colour layer that takes every touch its own buttons
// leave, and shields what lies beneath it, so nothing beneath it answers while it is up — no
// menu, no list, no panel, no dialog under it, whatever their priorities.
//
// The layer claims touches at the priority given, normally that of its own button menu. A menu
// inside the dialog registers after the layer (children enter after their parent), and among
// equal priorities the later registration is served first: the dialog's buttons answer, then the
// layer takes whatever they left.
#include "engine/nodes/scene.h"

//
// It holds the keys the same way: while it is up the back and menu keys reach it alone, never
// the screen, panel or dialog beneath it. The back key does what the dialog's "no" or close
// does, where it has one (keyBackClicked), and nothing otherwise.
class DialogLayer : public yume::LayerColor {
public:
    bool initDialog(yume::Color4B colour, int touchPriority);
    bool onTouchBegan(yume::Touch*) override { return true; }
    bool holdsKeys() const override { return true; }
    void keyBackClicked() override {}
    void keyMenuClicked() override {}
};
