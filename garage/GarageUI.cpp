#include "garage/GarageUI.h"

#include "core/CarDataManager.h"
#include "core/GameManager.h"
#include "core/SoundController.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "garage/MainMenuUI.h"
#include "garage/MyMainMenuHandle.h"

GarageUI* GarageUI::Instance = nullptr;

void GarageUI::Describe(engine::Fields<GarageUI>& f) {
    f.Method("OnPlayClicked", &GarageUI::OnPlayClicked);
    f.Method("OnBackClicked", &GarageUI::OnBackClicked);
}

void GarageUI::Awake() {
    if (!Instance) Instance = this;
}

void GarageUI::OnEnable() { Common::MyMainMenuHandle::ExecuteGarageToggleAction(); }

void GarageUI::OnDisable() { Common::MyMainMenuHandle::ExecuteGarageToggleAction(); }

void GarageUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

Car GarageUI::CarType() const {
    if (currentCarIndex < 0 || currentCarIndex >= static_cast<int>(CarTypes.size()))
        return CarDataManager::CurrentCar();
    return CarTypes[static_cast<std::size_t>(currentCarIndex)];
}

void GarageUI::OnPlayClicked() {
    SoundController* sound = SoundController::Instance;
    const CarDataManager* cars = CarDataManager::Instance;
    if (cars && !cars->GetIsCarOpen(CarType())) {
        if (sound) sound->PlayNotEnoughFundsSound();
        return;
    }
    if (sound) sound->PlayCarStartSound();
    // The menu owns the scene lights' switch; the level is lit from the start.
    if (MainMenuUI::Instance) MainMenuUI::Instance->ToggleSceneLights(true);
    StartRoutine(BeginLevelAtEndOfFrame());
}

engine::Routine GarageUI::BeginLevelAtEndOfFrame() {
    // The screens change once the frame that handled the press is done.
    co_await engine::WaitForEndOfFrame{};
    GameManager* game = GameManager::Instance;
    if (!game) co_return;
    game->CloseMenuAndGarage();
    // The level's car spot creates the saved current car, which is the car on show.
    game->LoadLevel();
}

void GarageUI::OnBackClicked() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    if (GameManager::Instance) GameManager::Instance->ToggleGarage(false);
}
