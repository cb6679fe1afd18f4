#pragma once

#include "engine/graphics/RenderSettings.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class Fields;

/// A scene's fog, ambient light and sky: made the current render settings
/// when it is enabled, so that the scene that carries it sets the look
/// (levels loaded later may change it again).
class SceneRenderSettings : public Behaviour {
public:
    static void Describe(Fields<SceneRenderSettings>& f);

    RenderSettings settings;

    void Apply() const { RenderSettings::Current() = settings; }

protected:
    void OnEnable() override { Apply(); }
};

}  // namespace engine
