#pragma once

#include <memory>
#include <vector>

#include "core/Car.h"
#include "core/CarPart.h"
#include "core/CarUpgradeStorage.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Image;
class Text;
}  // namespace engine

class BuyButton;
class CarCustomizationInfo;

/// The part menu of one kind in a car's rig: steps through the kind's parts,
/// shows each on the car at once, equips an owned one at once, names the
/// upgrade level that unlocks a locked one and sells the rest through the
/// confirmation window. Closing it on a part not owned puts the equipped
/// part back on the car.
class CarPartSelectionMenu : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarPartSelectionMenu>& f);

    engine::AssetRef<CarUpgradeStorage> carUpgradeStorage;
    engine::Ref<CarCustomizationInfo> carCustomizationInfo;
    engine::Ref<engine::GameObject> UnlocksWithUpgradeGO;
    engine::Ref<engine::GameObject> OwnedGO;
    CarPart carPartCategory = CarPart::Engine;
    engine::Ref<engine::Text> partNameText;
    engine::Ref<engine::Text> partManufacturerNameText;
    engine::Ref<engine::Text> unlocksWithUpgradeText;
    engine::Ref<engine::Image> partCategoryIconImage;
    std::vector<engine::AssetRef<engine::Sprite>> partCategoryIconSprites;
    int currentPartIndex = 0;
    engine::Ref<engine::GameObject> buyButtonGO;
    engine::Ref<BuyButton> buyButton;

    void OnPreviousPartButtonPressed();
    void OnNextPartButtonPressed();
    /// Does nothing: the buy button carries its own action.
    void OnBuyButtonPressed() {}
    void UpdateCarPartUi(bool shouldAnimate);
    void OpenPurchaseDialog(Car car, CarPart part, int index);
    void OnPurchaseConfirmed(Car car, CarPart part, int index);
    /// The lock rule against a given stored upgrade level (none below 0).
    void SetUpgradeStatusByUpgradeLevel(int level);

    Car MenuCar() const;
    int NumberOfParts() const;
    /// Whether the part shown is still locked behind an upgrade level, and the level as shown.
    bool IsLocked(int storedLevel, int& unlockLevel) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<engine::Sprite> CategorySprite() const;
    void ShowLockState(bool locked, int unlockLevel);
};
