#include "garage/MainMenuUI.h"

#include "core/GameManager.h"
#include "core/OptionsHelper.h"
#include "core/SceneController.h"
#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "garage/GarageUI.h"

MainMenuUI* MainMenuUI::Instance = nullptr;

void MainMenuUI::Describe(engine::Fields<MainMenuUI>& f) {
    f("selectedGlobalOrderNumber", &MainMenuUI::selectedGlobalOrderNumber);
    f.Method("OnStartButtonClicked", &MainMenuUI::OnStartButtonClicked);
}

void MainMenuUI::Awake() {
    if (!Instance) Instance = this;
    if (!IMenus::Instance) IMenus::Instance = this;
}

void MainMenuUI::Start() {
    selectedGlobalOrderNumber = OptionsHelper::CurrentGlobalOrderNumber();
    ToggleSceneLights(false);
}

void MainMenuUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (IMenus::Instance == this) IMenus::Instance = nullptr;
}

void MainMenuUI::SetMainMenuActive(bool active) { gameObject().SetActive(active); }

engine::GameObject* MainMenuUI::GarageScreen() {
    GarageUI* garage = GarageUI::Instance;
    if (!garage) return nullptr;
    engine::Transform* parent = garage->transform().Parent();
    return parent ? &parent->gameObject() : &garage->gameObject();
}

bool MainMenuUI::IsGarageLoadingCar() const { return GarageUI::Instance && GarageUI::Instance->IsLoadingCar; }

void MainMenuUI::SetMenu() {
    // The saved choice is the game manager's: "next" after a won level stores the level it picked.
    selectedGlobalOrderNumber = OptionsHelper::CurrentGlobalOrderNumber();
    ToggleSceneLights(false);
    if (SceneController::Instance) SceneController::Instance->UnloadCurrentLevel();
}

void MainMenuUI::OnStartButtonClicked() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    OpenGarageLoadingScreen();
    if (GameManager::Instance) GameManager::Instance->OnLevelButtonClicked(selectedGlobalOrderNumber);
}
