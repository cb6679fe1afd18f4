#pragma once

#include <string>
#include <vector>

#include "core/Car.h"
#include "core/Difficulty.h"
#include "core/Theme.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// One cup: its races as stable level indexes, the key of its stored place,
/// and the name and picture its button shows.
class CupDataSO : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<CupDataSO>& f) {
        f("CupID", &CupDataSO::CupID);
        f("Theme", &CupDataSO::Theme);
        f("levelIDsInCup", &CupDataSO::levelIDsInCup);
        f("CupName", &CupDataSO::CupName);
        f("Difficulty", &CupDataSO::Difficulty);
        f("RecommendedCar", &CupDataSO::RecommendedCar);
        f("BannedCars", &CupDataSO::BannedCars);
        f("GemReward", &CupDataSO::GemReward);
        f("RecommendedCarIsOnlyPossibleCar", &CupDataSO::RecommendedCarIsOnlyPossibleCar);
    }
    int CupID = 0;
    ::Theme Theme = ::Theme::Arizona;
    std::vector<int> levelIDsInCup;
    std::string CupName;
    // Authored for the cup's button and the garage; no rule reads them yet.
    ::Difficulty Difficulty{};
    Car RecommendedCar{};
    std::vector<Car> BannedCars;
    int GemReward = 0;
    bool RecommendedCarIsOnlyPossibleCar = false;
};
