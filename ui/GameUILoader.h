#pragma once

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Template.h"

namespace engine {
template <class T>
class Fields;
}

/// Makes the in-game screen, authored as a template, in this object's scene
/// (the base scene), so that it lives and ends with that scene.
class GameUILoader : public engine::Behaviour {
public:
    static void Describe(engine::Fields<GameUILoader>& f);

    engine::AssetRef<engine::Template> screenTemplate;

    /// The screen made now, or null when one exists already or there is no template.
    engine::GameObject* EnsureScreen();

protected:
    void Awake() override { EnsureScreen(); }
};
