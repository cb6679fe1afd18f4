#pragma once

#include <string>
#include <vector>

#include "modes/endless/SpecialLevelPartEndless.h"

class BulbArrowEndless;
class FlameWheel;
class SpecialHelperArrows;
namespace engine {
class GameObject;
}

/// A hand-made special road part: notices the car driving through, drops its
/// revive point once passed, frees itself for reuse and restores its objects
/// when placed again.
class SpecialEndlessPart : public SpecialLevelPartEndless {
public:
    static void Describe(engine::Fields<SpecialEndlessPart>& f);

    bool removed = false;
    bool inSpecial = false;
    /// Its kind: parts are pooled by kind.
    std::string type;
    bool canBeRemoved = false;
    std::vector<engine::Ref<engine::GameObject>> activatables;
    std::vector<engine::Ref<engine::GameObject>> deactivatables;
    std::vector<engine::Ref<BulbArrowEndless>> bulbArrows;
    std::vector<engine::Ref<FlameWheel>> flameWheels;
    engine::Ref<SpecialHelperArrows> helperArrow;

    void ResetSpecial();
    void DisableScripts();
    void AwakeFunctions() override;
    void CheckToRemoveNewLife() override;
    /// The check for the car at x.
    void CheckAt(float x);
};
