#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
template <class T>
class Fields;
}  // namespace engine

/// A level with its own sun: the base scene's sun is off while the level lives.
class LevelLight : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LevelLight>& f);

    engine::Ref<engine::GameObject> baseSceneLight;

protected:
    void Start() override;
    void OnDestroy() override;
};
