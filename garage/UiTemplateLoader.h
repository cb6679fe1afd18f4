#pragma once

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Template.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// Makes a screen authored as a template under this object when it is
/// created, so the screen lives and ends with this object's scene.
class UiTemplateLoader : public engine::Behaviour {
public:
    static void Describe(engine::Fields<UiTemplateLoader>& f);

    engine::AssetRef<engine::Template> uiTemplate;

    /// The copy made by the first call; null without a template.
    engine::GameObject* EnsureScreen();

protected:
    void Awake() override { EnsureScreen(); }

private:
    bool made_ = false;
};
