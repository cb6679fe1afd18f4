#pragma once

#include <utility>
#include <vector>

#include "core/RingQueue.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Event.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "modes/endless/EndlessBiome.h"
#include "modes/endless/EndlessRandom.h"
#include "modes/endless/IEndlessSpecialParts.h"

class CarController;
class InfiniteBackground;
class SpecialEndlessPart;
class SpecialLevelCinematic;
namespace engine {
template <class T>
class Fields;
class Transform;
}  // namespace engine

/// The hand-made pieces of the endless road: a cinematic piece of the
/// current biome at the first gap 1000 units past the previous one, the
/// biome-change piece after three of them, and special road parts from one
/// of three lists chosen at the start, never the same part twice in a row.
class SpecialLevelPartsHandler : public engine::Behaviour, public IEndlessSpecialParts {
public:
    static void Describe(engine::Fields<SpecialLevelPartsHandler>& f);
    static SpecialLevelPartsHandler* Instance;

    using Templates = std::vector<engine::AssetRef<engine::Template>>;

    engine::Event<> OnBiomeChange;
    /// Whether the road generator places the pieces (it asks only a handler that does).
    bool placeOnRoad = true;
    /// Whether the cinematic pieces (and with them the biome changes) come too.
    bool placeCinematics = true;
    int AmountOfBiomes = 2;
    Templates desertCinematics;
    Templates cityCinematics;
    Templates changeCinematics;
    Templates SpecialRoadPartsList1;
    Templates SpecialRoadPartsList2;
    Templates SpecialRoadPartsList3;
    bool UseTestSpecialList = false;
    Templates TestSpecialRoadPartsList;
    engine::Vector3 spawnPoint{-900, -500, 0};
    float DistanceBetweenCinematicParts = 1000;
    float lastCinematicPart = 0;
    float lastAcceptedSpawnedPartX = 0;
    bool playerSet = false;
    float PlayerStartX = 0;
    EndlessBiome currBiome = EndlessBiome::Desert;
    int currBiomeInt = 0;
    int startBiomeInt = 0;
    engine::Ref<InfiniteBackground> infBackground;
    int cinematicsBeforeBiomeChange = 3;
    int currCinematicIndex = 0;
    bool changingBiome = false;
    bool spawningCinematic = false;
    std::vector<float> biomeLengths;
    float biomeL = 0;
    engine::Ref<engine::Transform> Goal;

    /// The run's special list (its last entry placed most recently).
    std::vector<engine::Template*> SpecialListUsed;
    /// Copies made at the start of each cinematic piece and of each special part.
    static constexpr int CopiesMade = 2;
    static constexpr int SpecialCopiesMade = 5;
    /// Which list was chosen: 1 to 3, 0 for the test list.
    int specialListNumber = 0;
    int cinematicsPlaced = 0;
    int specialsPlaced = 0;
    int biomeChanges = 0;

    // IEndlessSpecialParts
    void SetPlayerCar(CarController* p) override;
    void CheckSpecialsToBeRemoved() override;
    bool TimeForCinematic(float spawnedPartX) override;
    engine::Vector3 SpawnCinematicLevelPart(const engine::Vector3& location) override;
    bool GetChangingBiome() const override;
    engine::Vector3 SpawnSpecialRoadPart(const engine::Vector3& location) override;

    float GetCurrBiomeLength() const;
    void ChangeGoalLocation();
    int currentEndlessBiomeAsInt() const { return currBiomeInt; }
    /// The cinematic pieces in the order they will be placed.
    const RingQueue<engine::Ref<SpecialLevelCinematic>>& Schedule() const { return CinematicLevelParts; }
    const RingQueue<engine::Ref<SpecialEndlessPart>>& PlacedSpecials() const { return SpecialRoadParts; }
    /// Placed cinematic pieces, oldest first.
    const RingQueue<engine::Ref<SpecialLevelCinematic>>& PlacedCinematics() const { return toBeRemoved_; }
    /// Pieces and parts made since the start (copies made at the start included).
    int PiecesMade() const { return piecesMade_; }
    /// The draws (tests script them); none goes back to the run's own stream.
    void SetRandom(EndlessRandom* random) { random_ = random ? random : &ownRandom_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Pooled {
        engine::Template* source = nullptr;
        engine::Ref<SpecialLevelCinematic> piece;
    };
    Templates& BiomeTemplates(int biome);
    engine::Template* PickWithoutRepeat(std::vector<engine::Template*>& list, int firstCount);
    SpecialLevelCinematic* Make(engine::Template* t);
    void BuildCycle(bool reuse);
    void PlaceGoal();
    void Park(engine::Component& piece);

    EndlessRandom ownRandom_;
    EndlessRandom* random_ = &ownRandom_;
    std::vector<std::vector<engine::Template*>> allCinematics_;
    std::vector<std::vector<Pooled>> cinematicsPooled_;
    // Rings of fixed storage: placing and parking pieces allocates nothing.
    RingQueue<engine::Ref<SpecialLevelCinematic>> pooledChanges_{8};
    RingQueue<engine::Ref<SpecialLevelCinematic>> CinematicLevelParts{32};
    RingQueue<engine::Ref<SpecialLevelCinematic>> toBeRemoved_{32};
    RingQueue<engine::Ref<SpecialEndlessPart>> SpecialRoadParts{32};
    std::vector<std::pair<engine::Template*, engine::Ref<SpecialEndlessPart>>> pooledSpecials_;
    RingQueue<engine::Template*> placedSources_{32};
    engine::Ref<CarController> player_;
    bool built_ = false;
    bool rebuildDue_ = false;
    int piecesMade_ = 0;
};
