#pragma once

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "ui/FlexibleUiData.h"

namespace engine {
template <class T>
class Fields;
}

/// A UI piece that dresses itself from the skin asset when it is created.
class FlexibleUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<FlexibleUI>& f);

    engine::AssetRef<FlexibleUiData> flexibleUiData;

    virtual void OnSkinUI() {}

protected:
    void Awake() override { OnSkinUI(); }
};
