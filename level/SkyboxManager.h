#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

/// Keeps the sky backdrop (the first object tagged "skybox") behind the
/// player car: it follows the car sideways and scrolls its texture with the
/// car's x, or at a constant speed when a level overrides the scroll. The
/// offsets to the car are measured once per level (the game manager clears
/// `isSkyboxSet` before each).
class SkyboxManager : public engine::Behaviour {
public:
    static SkyboxManager* Instance;

    static constexpr const char* kSkyboxTag = "skybox";
    /// Texture scroll per metre of car x.
    static constexpr float kScrollPerMetre = -0.001f;

    engine::Material* skybox_mat = nullptr;
    engine::Ref<engine::GameObject> skyBgObj;
    float skybox_y_distance = 0;
    float skybox_z_distance = 0;
    engine::Ref<engine::GameObject> target;
    bool isSkyboxOverrided = false;
    float skyboxSpeed = 0;
    float skyboxPos = 0;
    int currentLoadedLevel = -1;
    bool isSkyboxSet = false;

    void SetSkyboxStuff();
    void SetSkyboxOverrided(bool overrided, float speed);
    void SetTarget(engine::GameObject* newTarget);
    void OnPlayerCarSet();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
