#pragma once

#include "engine/runtime/Routine.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "level/FogParametersSO.h"

namespace engine {
class CameraDirector;
class GameObject;
template <class T>
class Fields;
}  // namespace engine

/// The main menu's 3D backdrop: each menu section has its own camera and
/// fog, and the garage its own fog. The first camera switch cuts; later
/// ones blend. Single instance of the base scene; the start-up flow
/// switches its object on and off.
class MenuEnvironment : public engine::Behaviour {
public:
    static MenuEnvironment* Instance;
    static void Describe(engine::Fields<MenuEnvironment>& f);

    /// Frames the first switch keeps the cut before blends come back.
    static constexpr int CutFrames = 3;

    engine::Ref<engine::GameObject> LevelSelectionCamera;
    engine::Ref<engine::GameObject> MonsterLevelSelectionCamera;
    engine::Ref<engine::GameObject> EventsCamera;
    engine::Ref<engine::GameObject> StoreCamera;
    engine::Ref<engine::GameObject> CupRacingCamera;
    engine::Ref<engine::GameObject> EndlessModeCamera;
    engine::Ref<engine::GameObject> ContentParent;
    engine::AssetRef<FogParametersSO> LevelSelectionFogSO;
    engine::AssetRef<FogParametersSO> MonsterLevelSelectionFogSO;
    engine::AssetRef<FogParametersSO> EventsFogSO;
    engine::AssetRef<FogParametersSO> GarageFogSO;
    engine::AssetRef<FogParametersSO> CupRacingFogSO;
    engine::AssetRef<FogParametersSO> StoreFogSO;
    engine::AssetRef<FogParametersSO> EndlessModeFogSO;
    FogParametersSO* currentTargetFogParameters = nullptr;
    FogParametersSO* previousFogParameters = nullptr;
    float timeSinceFogTransitionStarted = 0;
    engine::Ref<engine::CameraDirector> brain;
    float origBlendTime = 1.5f;

    void OnMainMenuSectionSwitched();
    void SetMenuCameras();
    void SetFog();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine RestoreBlendTime();

    engine::Subscription sectionSwitched_;
    engine::Subscription garageToggled_;
    engine::Subscription menuOpened_;
    bool restoring_ = false;
};
