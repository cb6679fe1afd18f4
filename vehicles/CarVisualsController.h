#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/Car.h"
#include "core/CarPart.h"
#include "engine/graphics/Material.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Animator;
class GameObject;
class MeshRenderer;
class Template;
class Transform;
}  // namespace engine

/// Shows the parts chosen for a car model: one index per part kind, turned
/// into models on the car's mounts. Models are made from the part
/// catalogue's templates on first use and kept per index, so browsing parts
/// makes each model once and afterwards only switches them.
class CarVisualsController final : public engine::Behaviour {
public:
    /// The built-in tyre models of one tyre index.
    struct TireReferences {
        static void Describe(engine::Fields<TireReferences>& f);
        std::vector<engine::Ref<engine::GameObject>> array;
    };

    static void Describe(engine::Fields<CarVisualsController>& f);

    Car CarType = Car::Camaro;
    int currentEngine = 0, currentPaintjob = 0, currentSpoiler = 0, currentExhaust = 0, currentTires = 0,
        currentHoodOrnament = 0, currentFrontBumper = 0, currentAccessories = 0;
    engine::Ref<engine::Transform> EngineParent, HoodOrnamentParent, FrontBumperParent, AccessoriesParent,
        PaintJobParent;
    std::vector<engine::Ref<engine::Transform>> WheelParents;
    std::vector<engine::Ref<engine::Transform>> ExhaustFlamesParent;
    std::vector<engine::Ref<engine::Transform>> EngineParents;
    std::vector<engine::Ref<engine::GameObject>> Spoilers;
    std::vector<TireReferences> Tires;
    /// The body; found on the car's built body when not set.
    engine::Ref<engine::MeshRenderer> CarMeshRenderer;
    engine::AssetRef<engine::Mesh> CarMesh;
    std::vector<engine::AssetRef<engine::Material>> Materials;
    std::vector<engine::AssetRef<engine::Mesh>> CarMeshVariantsOrNull;
    std::vector<engine::Ref<engine::GameObject>> PaintJobExtraPropsOrNull;
    engine::Ref<engine::Transform> VisualEffectParent;
    engine::Ref<engine::GameObject> PalikkaPohja;
    engine::Ref<engine::Animator> UpgradeAnimator;

    std::map<int, engine::Ref<engine::GameObject>> engineModels, hoodOrnamentModels, frontBumperModels,
        accessoriesModels, paintJobModels;
    std::map<int, std::vector<engine::Ref<engine::GameObject>>> tireModels, exhaustFlames;
    bool defaultExhaustFlamesInitialized = false;

    /// Takes the saved choice of each kind, then the given part ids of this car, and shows them.
    void Initialize(Car type, const std::vector<int>& carParts);
    void SetCarPart(CarPart part, int index);
    void SetVisuals();
    void SetEngines();
    void SetTires();
    void SetSpoilers();
    void SetHoodOrnaments();
    void SetFrontBumpers();
    void SetExhaustFlames();
    void SetAccessories();
    void SetPaintJob();
    void SetGhostTires();
    void TogglePalikkapohja(bool enabled);
    void ToggleExhaustFlames(bool enabled);
    /// The made model of the current engine; none for the other kinds.
    engine::Transform* GetCarPartTransform(CarPart part) const;
    engine::Transform* GetEffectVisualParent() const;
    void UpgradeCarPartOnLevelUp(CarPart part);

    std::shared_ptr<engine::Material> CarMaterial() const;
    int NumberOfPaintJobs() const { return Materials.empty() ? 1 : static_cast<int>(Materials.size()); }
    int NumberOfEngines() const { return static_cast<int>(EngineParents.size()); }
    int NumberOfSpoilers() const { return static_cast<int>(Spoilers.size()); }
    int NumberOfTires() const { return static_cast<int>(Tires.size()); }
    int GetCarEngine() const { return currentEngine; }
    void SetCarType(Car type) { CarType = type; }
    /// The current index of a kind.
    int CurrentIndex(CarPart part) const;
    /// Models made from templates so far, of every kind: for the once-only checks.
    int ModelsCreated() const { return modelsCreated_; }

private:
    int& IndexOf(CarPart part);
    /// The catalogue template of the car's part, or none.
    const engine::Template* TemplateOf(CarPart part, int index) const;
    void SetSingleModel(CarPart part, engine::Transform* mount, int index,
                        std::map<int, engine::Ref<engine::GameObject>>& models);
    engine::GameObject* Create(const engine::Template& t, engine::Transform* parent, bool resetScale);
    engine::MeshRenderer* BodyRenderer();
    void NotifyEffects();

    int modelsCreated_ = 0;
};
