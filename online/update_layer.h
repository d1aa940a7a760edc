#pragma once
// The blocking prompt shown when the server offers a newer application: one button, to the store.
#include "engine/nodes/scene.h"

class UpdateLayer : public yume::LayerColor {
public:
    static constexpr int kMenuPriority = -1001;
    static constexpr const char* kMessage = "最新バージョンにアップデートしてください";

    static yume::Ptr<UpdateLayer> create();
    bool init() override;
};
