#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Car.h"
#include "core/PictureListSO.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"

/// Holder of the shared references: the car templates by car, the small
/// effect templates every car uses, the country flags, and a few constants.
class GameData : public engine::Behaviour {
public:
    struct CarEffectsReferences {
        static void Describe(engine::Fields<CarEffectsReferences>& f) {
            f("Coin", &CarEffectsReferences::Coin);
            f("SpeedLines", &CarEffectsReferences::SpeedLines);
            f("Dust", &CarEffectsReferences::Dust);
            f("DesertDust", &CarEffectsReferences::DesertDust);
            f("ElectricityDeath", &CarEffectsReferences::ElectricityDeath);
            f("ExhaustFlamesDefault", &CarEffectsReferences::ExhaustFlamesDefault);
        }
        engine::AssetRef<engine::Template> Coin, SpeedLines, Dust, DesertDust, ElectricityDeath, ExhaustFlamesDefault;
    };
    struct CarPartReferences {
        static void Describe(engine::Fields<CarPartReferences>& f) { f("Engines", &CarPartReferences::Engines); }
        std::vector<engine::AssetRef<engine::Template>> Engines;
    };

    static void Describe(engine::Fields<GameData>& f) {
        f("CarEffects", &GameData::CarEffects);
        f("CarParts", &GameData::CarParts);
        f("CarReferences", &GameData::CarReferences);
        f("FlagSprites", &GameData::FlagSprites);
    }

    static GameData* Instance;
    /// Checks a car template's root before any car is made from it: "" when
    /// good, else the bad field and why. Filled by the class registry (the
    /// check reads the car's own fields, a folder above this one).
    using CarTemplateCheckFn = std::string (*)(const engine::GameObject& root);
    static inline CarTemplateCheckFn CarTemplateCheck = nullptr;
    /// Coins per gem in every gem-to-coin exchange.
    static constexpr int GemsToGoldExchangeRate = 100;

    CarEffectsReferences CarEffects;
    CarPartReferences CarParts;
    /// One template reference per car, indexed by the car's value.
    std::vector<std::string> CarReferences;
    /// The country flags, each named by its lower-case country code; entry kFallbackFlag is the flag of no country.
    engine::AssetRef<PictureListSO> FlagSprites;
    static constexpr std::size_t kFallbackFlag = 135;

    /// Asks for a car's template; cars past the last model load the Charger. A
    /// template the check refuses is logged once with its file and field and
    /// answered with the Charger's (none when the Charger's is the bad one).
    void GetCarTemplateAsync(Car car, std::function<void(engine::Template*)> callback);
    engine::Template* GetCoinTemplate() const { return CarEffects.Coin.Get(); }
    engine::Template* GetSpeedLinesTemplate() const { return CarEffects.SpeedLines.Get(); }
    engine::Template* GetDustTemplate() const { return CarEffects.Dust.Get(); }
    engine::Template* GetDesertDustTemplate() const { return CarEffects.DesertDust.Get(); }
    engine::Template* GetElectricityDeathTemplate() const { return CarEffects.ElectricityDeath.Get(); }
    engine::Template* GetDefaultExhaustFlamesTemplate() const { return CarEffects.ExhaustFlamesDefault.Get(); }
    engine::Template* GetCarEngine(int index) const;
    /// The flag named by the code in lower case; the fallback flag for an empty or unknown code.
    std::shared_ptr<engine::Sprite> GetFlagSprite(std::string_view flag) const;
    void ShowRateMeDialog() {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// Checked once per template reference: true when the car may be made.
    bool AcceptCarTemplate(const std::string& reference, const engine::Template& carTemplate);
    std::map<std::string, bool> checkedCarTemplates_;
};
