#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/RingQueue.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "level/RoadCreator.h"
#include "modes/endless/EndlessRandom.h"
#include "modes/endless/EndlessRoadPlanner.h"

class CarController;
class EndlessDeathBox;
class EndlessPlank;
class EndlessRoadGapManager;
class EndlessSupportHandler;
class FlameWheel;
class InfiniteBackground;

/// Builds the endless road while the car drives on it: pooled pieces are
/// laid one after another along the planner's chain of curves, grouped into
/// collapsing stretches, and recycled once the car has left them behind and
/// they have fallen. It feeds the death box, the background, the supports
/// and the flame-wheel rings with the positions they need. Nothing of a
/// steady run allocates: pieces, stretches and rings are pooled, the queues
/// are rings of fixed storage, every kind's extents are measured once.
///
/// Its draws come from the run's road stream, seeded from the game's seed
/// and logged; without a car the road is a function of that seed and the
/// level's data alone.
class EndlessRoadCreator : public engine::Behaviour,
                           public EndlessRoadPlanner::Settings,
                           private EndlessRoadPlanner::Hooks {
public:
    using Shape = EndlessRoadPlanner::Shape;
    using Line = EndlessRoadPlanner::Line;
    using Circle = EndlessRoadPlanner::Circle;
    using CurveType = EndlessRoadPlanner::CurveType;
    enum class RoadObjectType { Solid = 0, Fallable = 1 };

    /// One pooled piece of road.
    struct DroppingPiece {
        engine::Ref<engine::Transform> Piece;
        /// Its kind in FallableObjects, and its falling list.
        int PieceIndex = 0;
        RoadObjectType RoadType = RoadObjectType::Fallable;
        engine::Ref<EndlessPlank> plank;
        /// Its place in the order of lays (the first piece laid is 0).
        long long lay = 0;
        /// Where it was laid last: a collapsing plank leaves that place.
        engine::Vector3 laidAt;
    };

    /// How the road has gone, for reports, tests and benchmarks.
    struct Stats {
        int piecesCreated = 0;
        long long lays = 0;
        int stretchesOpened = 0;
        int stretchManagersCreated = 0;
        int catchUps = 0;
        /// Most pieces laid in one frame since the start.
        int maxLaysPerFrame = 0;
        /// The least road laid ahead of a living car, in x; none before a car.
        std::optional<float> minRoadAhead;
        /// The longest time the living car, not held, has stood still (under a unit a second), in seconds.
        float longestStandstill = 0;
        /// Where the car stood for it (x, y).
        engine::Vector2 longestStandstillAt;
        /// The longest time the living car, not held, kept going down with no wheel on the ground, in seconds.
        float longestFall = 0;
        /// Where that fall ended or stands (x, y), and the height it lost.
        engine::Vector2 longestFallAt;
        float longestFallDrop = 0;
        /// Deaths of the run by cause (indexed by FailReason).
        std::array<int, 16> deaths{};
        /// A hash of every piece laid and every stretch closed, in order.
        std::uint64_t traceHash = 14695981039346656037ull;
    };

    /// The ranges data may give its numbers (checked when a file is read).
    static constexpr engine::FieldLimit Limits[] = {
        {"PoolSize", 0, 10000},
    };
    static void Describe(engine::Fields<EndlessRoadCreator>& f);

    static EndlessRoadCreator* Instance;

    static constexpr int FlameWheelCount = 20;
    /// Stretches made at start: the road ahead and the stretches still
    /// collapsing behind the car never need more, so a run makes none later.
    static constexpr int StretchPoolSize = 64;
    /// A piece this far behind the car in x is handed to its falling list.
    static constexpr float HandOffDistance = 100;
    /// A car this close in x to the end of the laid road gets a piece at once.
    static constexpr float CatchUpDistance = 50;

    // Authored.
    std::vector<RoadCreator::RoadObject> FallableObjects;
    int usedRoadType = 0;
    int PoolSize = 75;
    engine::AssetRef<engine::Template> deathBoxTemplate;
    engine::AssetRef<engine::Template> flameWheelTemplate;
    engine::AssetRef<engine::Template> gapManager;
    engine::Ref<InfiniteBackground> BackGround;
    engine::Ref<EndlessSupportHandler> SupportHandler;
    float firstPlankDropTimeMin = 0.1f;
    float plankDropIncrementMin = 0.25f;

    // State.
    int wantedRoadType = 0;
    RingQueue<DroppingPiece> roadPieces;
    std::vector<std::vector<DroppingPiece>> droppingRoadPieces;
    RingQueue<DroppingPiece> pooledDroppingPieces;
    RingQueue<engine::Ref<FlameWheel>> flameWheelPool;
    RingQueue<engine::Ref<EndlessRoadGapManager>> pooledGapManagers;
    std::vector<float> unitLenght;
    engine::Ref<EndlessRoadGapManager> currGapManager;
    bool gapManagerset = false;
    engine::Ref<CarController> playerCar;
    bool isPlayerCarSet = false;
    float playerStartX = 0;
    engine::Ref<EndlessDeathBox> deathBox;
    /// The last flight path computed for flame wheels.
    std::vector<engine::Vector3> LastCalculatedArc;

    /// The chain the pieces are laid along.
    EndlessRoadPlanner& Planner() { return planner_; }
    const EndlessRoadPlanner& Planner() const { return planner_; }
    const Stats& GetStats() const { return stats_; }
    /// Pieces laid, idle and waiting in the falling lists (these add up to the pieces made).
    int LaidCount() const { return static_cast<int>(roadPieces.Size()); }
    int IdleCount() const { return static_cast<int>(pooledDroppingPieces.Size()); }
    int FallingCount() const;
    /// The measured size of a kind in its rest pose, unscaled.
    engine::Vector3 RestExtents(int kind) const;
    /// The difficulty distance now: the car's x past where it was set (none without a car).
    std::optional<float> CurrentDistance() const;
    /// The height (its middle, as laid) of the piece of road laid nearest to x, falling ones included;
    /// none while no piece is laid.
    std::optional<float> LaidHeightAt(float x) const;

    /// The seed of the run's road stream.
    std::uint32_t roadSeed() const { return roadRandom_.SeedValue(); }
    EndlessRandom& RoadRandom() { return roadRandom_; }
    EndlessRandom& PlankRandom() { return plankRandom_; }

    /// Every laid piece goes to its falling list at once; every ring is re-armed and freed (biome change).
    /// The pieces of the road before the restart go back to the idle pool at once: the car has left
    /// that road for good, and the restarted road ahead needs them.
    void ResetAllDroppingPieces();
    /// The road restarts at x near the origin, behind a biome-change piece (the planner's hook).
    void RoadRestartedAt(float x) override;
    /// Frees and hides every ring strictly between `startX` and `endX` (a new life).
    void ResetPassedFlamewheelsOnNewLife(float startX, float endX);
    /// A finished stretch goes back to the pool.
    void AddGapManagerToPool(EndlessRoadGapManager* manager);
    /// The current curve's point at `t`.
    engine::Vector3 Curve(float t) const { return planner_.CurrentCurve().GetPoint(t); }
    /// Places the ring at the head of the pool at `pos`, facing along `dir`,
    /// unless that ring is still in use.
    void SetFlameWheel(const engine::Vector3& pos, const engine::Vector3& dir);
    /// Lays the next piece of road (from the idle pool, making one when it is empty).
    void SetRoadPiece();
    /// The oldest laid piece goes straight back to the idle pool (benchmarks
    /// measure a lay with it); false when none is laid.
    bool RecycleOldest();
    /// The positions along a flight path of `points` points at which
    /// `count` rings go, farthest first; how many there are.
    static int RingPathIndices(int count, int points, int* out, int capacity);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TrackStandstill(const CarController* car);
    /// A car going down faster than this (units a second) with no wheel on the ground is falling.
    static constexpr float FallSpeed = 1;
    void TrackFall(const CarController* car);
    void TrackDeath(const CarController* car);
    // EndlessRoadPlanner::Hooks
    int OpenStretchPlanks() const override;
    void AddTimeToOpenStretch(float seconds) override;
    void CloseStretch(const engine::Vector3& end) override;
    void CheckSpecialsToBeRemoved() override;
    bool TimeForCinematic(float x) override;
    engine::Vector3 SpawnCinematicLevelPart(const engine::Vector3& at, bool& changingBiome) override;
    engine::Vector3 SpawnSpecialRoadPart(const engine::Vector3& at) override;
    void PlaceFlameWheels(const engine::Vector3& start, const engine::Vector3& dir, bool hugeJump) override;

    void OnPlayerCarSet();
    void SetPlayerCar(CarController* car);
    void CreatePiece(int kind);
    void OpenStretch(const engine::Vector3& at);
    /// The car the road is built for, alive or dead; none before one is set.
    CarController* FollowedCar() const;
    void Trace(const engine::Vector3& a, const engine::Vector3& b);

    EndlessRandom roadRandom_;
    EndlessRandom plankRandom_;
    EndlessRoadPlanner planner_{roadRandom_, *this};
    std::vector<engine::Vector3> restExtents_;
    Stats stats_;
    int laysThisFrame_ = 0;
    /// Lays before the latest restart of the road (a biome change); -1 before any.
    long long restartLay_ = -1;
    float standstillX_ = 0;
    float standstillFor_ = 0;
    float fallFor_ = 0;
    float fallStartY_ = 0;
    const CarController* deathSeen_ = nullptr;
    bool seenAlive_ = false;
    /// From the point of the piece laid last to its far end, on its top: a
    /// hand-made piece starts there (past the gap) rather than under it.
    engine::Vector3 lastPieceEnd_;
    bool started_ = false;
};
