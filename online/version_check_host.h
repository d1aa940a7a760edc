#pragma once
// What the version check and its dialogs need from the title that runs them.
#include "engine/nodes/node.h"

class VersionCheckHost {
public:
    // Builds the visible title with the seasons present.
    virtual void startTitle() = 0;
    // The title layer's own touch handling; off while an update or download dialog is open.
    virtual void setTitleTouchEnabled(bool enabled) = 0;
    // Runs the version check again (the download dialog's retry button).
    virtual void checkVersion() = 0;
    // The layer the dialogs are added to (at z 200001). It must outlive them.
    virtual yume::Node* overlayParent() = 0;

protected:
    ~VersionCheckHost() = default;
};
