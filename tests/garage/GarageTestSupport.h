/*
 * Starts the game and gives garage tests direct access to the garage and the player's profile.
 * OpenGarage comes first, from the menu, and Show may follow; both end in WaitForCar, so the model
 * is in place when they return. The setters change the profile directly, without a purchase.
 */
#pragma once

// The game started headless with the garage opened from the menu's start
// button, and the waits for the garage's car models.
#include <gtest/gtest.h>

#include "core/CarDataManager.h"
#include "core/GameManager.h"
#include "core/PlayfabDataManager.h"
#include "engine/ui/UiAutomation.h"
#include "garage/GarageUI.h"
#include "support/StartedGame.h"

namespace test_support {

class GarageGame : public StartedGame {
public:
    explicit GarageGame(bool physics = false) : StartedGame(physics) {}

    GarageUI& Garage() { return *GarageUI::Instance; }
    PlayerData& Player() { return PlayfabDataManager::Instance->PlayerData; }

    void OpenGarage() {
        ASSERT_TRUE(engine::UiAutomation::Click("BtnStart"));
        Frames(1);
        ASSERT_TRUE(GameManager::Instance->IsGarageOpen);
        ASSERT_NE(GarageUI::Instance, nullptr);
        WaitForCar();
    }
    /// Frames until the shown car's model is on the spot.
    void WaitForCar() {
        // Both conditions are needed: no load pending and a model present. The limit of 600 frames
        // turns a stuck load into a failure.
        for (int i = 0; i < 600 && (Garage().IsLoadingCar || !Garage().ShownModel()); ++i) Frames(1);
        ASSERT_FALSE(Garage().IsLoadingCar);
        ASSERT_NE(Garage().ShownModel(), nullptr) << "no model for the shown car";
    }
    void Show(Car car) {
        Garage().OnCarSelectionButtonClicked(car);
        WaitForCar();
        ASSERT_EQ(Garage().CarType(), car);
    }
    void Own(Car car) { Player().OwnedItems.push_back(CarDataManager::Instance->GetCarItemID(car)); }
    void SetKeys(int total) {
        // Replaces all earlier collectibles, so totals do not add up; a total of 3 gives keys 0, 1
        // and 2.
        Player().SecretCollectibles.clear();
        std::vector<int> keys(static_cast<std::size_t>(total));
        for (int i = 0; i < total; ++i) keys[static_cast<std::size_t>(i)] = i;
        Player().SecretCollectibles["keys"] = keys;
    }
    void SetWallet(int coins, int gems) {
        PlayfabDataManager::Instance->SetCoins(coins);
        PlayfabDataManager::Instance->SetGems(gems);
    }
};

}  // namespace test_support
