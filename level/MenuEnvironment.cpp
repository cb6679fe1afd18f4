/*
 * Listens to the main menu hub and the game manager, and on a section or garage change picks
 * cameras and fog anew. Cameras switch at once by activating their objects, while fog is only
 * given a target that Update fades towards over the next frames. The camera director's blend time
 * is zeroed in Awake and handed back by a short routine that the first camera update starts. After
 * that brain is null, which marks the blend time as restored.
 */
#include "level/MenuEnvironment.h"

#include "core/GameManager.h"
#include "core/MainMenuHub.h"
#include "engine/camera/CameraDirector.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/math/Easing.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

MenuEnvironment* MenuEnvironment::Instance = nullptr;

void MenuEnvironment::Describe(engine::Fields<MenuEnvironment>& f) {
    f("LevelSelectionCamera", &MenuEnvironment::LevelSelectionCamera);
    f("MonsterLevelSelectionCamera", &MenuEnvironment::MonsterLevelSelectionCamera);
    f("EventsCamera", &MenuEnvironment::EventsCamera);
    f("StoreCamera", &MenuEnvironment::StoreCamera);
    f("CupRacingCamera", &MenuEnvironment::CupRacingCamera);
    f("EndlessModeCamera", &MenuEnvironment::EndlessModeCamera);
    f("ContentParent", &MenuEnvironment::ContentParent);
    f("LevelSelectionFogSO", &MenuEnvironment::LevelSelectionFogSO);
    f("MonsterLevelSelectionFogSO", &MenuEnvironment::MonsterLevelSelectionFogSO);
    f("EventsFogSO", &MenuEnvironment::EventsFogSO);
    f("GarageFogSO", &MenuEnvironment::GarageFogSO);
    f("CupRacingFogSO", &MenuEnvironment::CupRacingFogSO);
    f("StoreFogSO", &MenuEnvironment::StoreFogSO);
    f("EndlessModeFogSO", &MenuEnvironment::EndlessModeFogSO);
}

void MenuEnvironment::Awake() {
    Instance = this;
    brain = gameObject().GetComponentInChildren<engine::CameraDirector>(true);
    if (brain) {
        // Saved before the zero is written, since both RestoreBlendTime and OnDisable put this
        // value back.
        origBlendTime = brain->defaultBlendTime;
        brain->defaultBlendTime = 0;  // the first switch cuts
    }
}

void MenuEnvironment::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MenuEnvironment::OnEnable() {
    sectionSwitched_ = MainMenuHub::MainMenuSwitchAction.Add([this] { OnMainMenuSectionSwitched(); });
    garageToggled_ = MainMenuHub::GarageToggleAction.Add([this] { OnMainMenuSectionSwitched(); });
    // The menu raises its section before the game manager counts it open: the
    // cameras look again once it is.
    if (GameManager* game = GameManager::Instance)
        menuOpened_ = game->OnMainMenuOpened.Add([this] { SetMenuCameras(); });
}

void MenuEnvironment::OnDisable() {
    // Assigning empty subscriptions drops the handlers, so a switched-off backdrop no longer
    // reacts; OnEnable adds them again.
    sectionSwitched_ = {};
    garageToggled_ = {};
    menuOpened_ = {};
    // A routine stopped by the switch-off must not leave the cut in force.
    if (restoring_ && brain) {
        brain->defaultBlendTime = origBlendTime;
        // With brain null, SetMenuCameras starts no second restore after the next enable, and
        // switches blend from then on.
        brain = nullptr;
    }
    restoring_ = false;
}

void MenuEnvironment::OnMainMenuSectionSwitched() {
    SetMenuCameras();
    SetFog();
}

// Turns on the camera of the current section and turns off the others. All six are off while the
// menu is closed or when the section has no camera here. An open garage makes no difference, as
// the section alone decides. Without a hub, level selection is assumed.
void MenuEnvironment::SetMenuCameras() {
    const bool open = GameManager::Instance && GameManager::Instance->IsMainMenuOpen;
    const MainMenuSection section =
        MainMenuHub::Current ? MainMenuHub::Current->CurrentSection() : MainMenuSection::LEVEL_SELECTION;
    auto show = [&](engine::Ref<engine::GameObject>& camera, MainMenuSection own) {
        if (camera) camera->SetActive(open && section == own);
    };
    show(LevelSelectionCamera, MainMenuSection::LEVEL_SELECTION);
    show(EventsCamera, MainMenuSection::EVENTS);
    show(StoreCamera, MainMenuSection::STORE);
    show(MonsterLevelSelectionCamera, MainMenuSection::MONSTER_LEVEL_SELECTION);
    show(CupRacingCamera, MainMenuSection::CUP_RACING_SELECTION);
    show(EndlessModeCamera, MainMenuSection::ENDLESS);
    // Several switches may fall within the waiting frames; restoring_ keeps them to one routine.
    // The routine needs an active, enabled object to run on.
    if (brain && !restoring_ && IsActiveAndEnabled()) {
        restoring_ = true;
        StartRoutine(RestoreBlendTime());
    }
}

// Waits CutFrames frames with the blend time still zero, so the first camera change takes effect
// as a cut, then ends the cut for good by clearing brain.
engine::Routine MenuEnvironment::RestoreBlendTime() {
    for (int i = 0; i < CutFrames; ++i) co_await engine::WaitForNextFrame{};
    if (brain) brain->defaultBlendTime = origBlendTime;
    brain = nullptr;
    restoring_ = false;
}

// Moves the present target into the previous slot, chooses the new one and restarts the fade
// clock. Going from EVENTS to STORE leaves EventsFogSO as the start and StoreFogSO as the end of
// the fade.
void MenuEnvironment::SetFog() {
    // The first call has no target yet, so its fade begins at the level selection fog.
    if (!currentTargetFogParameters) currentTargetFogParameters = LevelSelectionFogSO.Get();
    previousFogParameters = currentTargetFogParameters;
    const bool garage = GameManager::Instance && GameManager::Instance->IsGarageOpen;
    // The garage is tested first because it has no section here: it overrides whichever section is
    // current.
    if (garage) {
        currentTargetFogParameters = GarageFogSO.Get();
    } else if (MainMenuHub::Current) {
        switch (MainMenuHub::Current->CurrentSection()) {
            case MainMenuSection::LEVEL_SELECTION:
                currentTargetFogParameters = LevelSelectionFogSO.Get();
                break;
            case MainMenuSection::EVENTS:
                currentTargetFogParameters = EventsFogSO.Get();
                break;
            case MainMenuSection::STORE:
                currentTargetFogParameters = StoreFogSO.Get();
                break;
            case MainMenuSection::MONSTER_LEVEL_SELECTION:
                currentTargetFogParameters = MonsterLevelSelectionFogSO.Get();
                break;
            case MainMenuSection::CUP_RACING_SELECTION:
                currentTargetFogParameters = CupRacingFogSO.Get();
                break;
            case MainMenuSection::ENDLESS:
                currentTargetFogParameters = EndlessModeFogSO.Get();
                break;
            // Other sections keep the present target, so both ends of the fade are the same asset.
            default:
                break;
        }
    }
    timeSinceFogTransitionStarted = 0;
}

void MenuEnvironment::Update() {
    const FogParametersSO* to = currentTargetFogParameters;
    const FogParametersSO* from = previousFogParameters;
    // Idle before the first SetFog and once the fade's time is used up; the fog settings are then
    // no longer written.
    if (!to || !from || timeSinceFogTransitionStarted >= to->transitionTimeInSeconds) return;
    timeSinceFogTransitionStarted += engine::Time::DeltaTime();
    const float total = to->transitionTimeInSeconds;
    // Share of the fade done, then eased: 0.5 s into a 2 s fade gives 0.25 before easing.
    const float e = engine::Easing::Evaluate(to->Easing, total > 0 ? timeSinceFogTransitionStarted / total : 1.0f);
    engine::RenderSettings& rs = engine::RenderSettings::Current();
    rs.fogColor = {engine::Mathf::Lerp(from->fogColor.r, to->fogColor.r, e),
                   engine::Mathf::Lerp(from->fogColor.g, to->fogColor.g, e),
                   engine::Mathf::Lerp(from->fogColor.b, to->fogColor.b, e), 1};
    rs.fogStartDistance = engine::Mathf::Lerp(from->startDistance, to->startDistance, e);
    rs.fogEndDistance = engine::Mathf::Lerp(from->endDistance, to->endDistance, e);
}
