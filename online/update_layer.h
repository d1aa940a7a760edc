#pragma once
// The blocking prompt shown when the server offers a newer application: one button, to the store.
#include "app/dialog_layer.h"

class UpdateLayer : public DialogLayer {
public:
    static constexpr int kMenuPriority = -1001;
    static constexpr const char* kMessage = "最新バージョンにアップデートしてください";

    static yume::Ptr<UpdateLayer> create();
    bool init() override;
};
