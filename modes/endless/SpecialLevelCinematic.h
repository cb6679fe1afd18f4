#pragma once

#include <string>
#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Template.h"
#include "modes/endless/SpecialLevelPartEndless.h"

class BulbArrowEndless;
class EndlessRoadCreator;
class Explosion;
class FlameWheel;
class FreeObject;
namespace engine {
class GameObject;
}

/// A hand-built obstacle course of a biome; the biome-change piece among
/// them moves the car and itself back near the origin while the car drives
/// through it, and the road goes on in the next biome.
class SpecialLevelCinematic : public SpecialLevelPartEndless {
public:
    static void Describe(engine::Fields<SpecialLevelCinematic>& f);

    std::string Name;
    bool inUse = false;
    bool inCinematic = false;
    bool canBeRemoved = false;
    bool removedManager = false;
    bool changeBiomeCinematic = false;
    engine::Ref<engine::Transform> changeLocation;
    engine::Ref<engine::GameObject> changeCam;
    std::vector<engine::Ref<engine::Transform>> flameWheelParents;
    engine::AssetRef<engine::Template> flameWheelTemplate;
    std::vector<engine::Ref<FlameWheel>> flameWheels;
    std::vector<engine::Ref<FreeObject>> freeObjects;
    std::vector<engine::Ref<Explosion>> explosions;
    std::vector<engine::Ref<BulbArrowEndless>> bulbArrows;
    std::vector<engine::Ref<engine::GameObject>> activatables;
    std::vector<engine::Ref<engine::GameObject>> deactivatables;
    engine::Ref<EndlessRoadCreator> EndlessRoadCreator_;
    /// Biome teleports done by this piece.
    int teleports = 0;

    bool teleported() const { return teleported_; }
    bool GetInCinematic() const { return inCinematic; }
    void ResetCinematicPiece();
    float GetLength() const;
    float GetTransitionSpot() const;
    void DisablePiece();
    void AwakeFunctions() override;
    void CheckToRemoveNewLife() override;
    /// The check for the car at x.
    void CheckAt(float x);

private:
    void Teleport();

    bool teleported_ = false;
};
