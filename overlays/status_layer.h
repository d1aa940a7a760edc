#pragma once
// The one-line record at the top right of the table: level, wins, losses, streak.
#include <string>

#include "engine/nodes/label.h"
#include "engine/nodes/scene.h"

class StatusLayer : public yume::Layer {
public:
    static yume::Ptr<StatusLayer> create();
    bool init() override;
    void updateStatus();
    static std::string statusText();
    yume::Label* getStatusLabel() const { return _label.get(); }

private:
    yume::Ptr<yume::Label> _label;
};

// The line near the top of the visible area that both overlays hang from.
float overlayTopLine();
