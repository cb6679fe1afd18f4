#pragma once

#include "core/CarUpgradeStorage.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// Owner of the garage's upgrade button; opens the first-upgrade tutorial.
class GarageUpgradeUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<GarageUpgradeUI>& f);

    engine::AssetRef<CarUpgradeStorage> carUpgradeStorage;
    engine::Ref<engine::GameObject> upgradeButton;
    bool hasBeenStarted = false;

    /// The tutorial when the shown car has a next level and it is due.
    void SetUpgradeUi();
    /// Not shown before, no car upgraded yet, and more than one level completed.
    bool WillShowUpgradeTutorial() const;
    void SetCurrentUpgradeButtonEnabled(bool enabled);

protected:
    void Start() override;
    void OnEnable() override;
};
