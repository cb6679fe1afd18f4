#pragma once

#include <optional>

#include "engine/math/Vector3.h"

class EndlessRandom;

/// The chain of curves the endless road is laid along, in the vertical x-y
/// plane and always advancing in +x: straight lines and circular arcs, with
/// forced drops after climbs, huge jumps, and gaps that cut the road into
/// stretches. It decides every curve from its draws and the difficulty
/// distance alone; what it asks of the scene (the open stretch, the special
/// parts, the flame wheels) goes through its hooks. Without hooks that
/// change anything, the chain is a pure function of its draws.
class EndlessRoadPlanner {
public:
    enum class CurveType { Line = 0, Circle = 1 };

    /// A curve of the chain: a parameter 0..1 runs from its start to its end.
    class Shape {
    public:
        virtual ~Shape() = default;
        engine::Vector3 StartPosition;
        engine::Vector3 EndPosition;
        float Length() const { return length; }
        /// The parameter reached after travelling `distance` on from `startParameter01`.
        virtual float GetParameterFromDistance(float startParameter01, float distance) const = 0;
        /// The point at `t01`, clamped to [0, 1] first.
        virtual engine::Vector3 GetPoint(float t01) const = 0;

    protected:
        float length = 0;
    };

    class Line final : public Shape {
    public:
        Line() = default;
        Line(const engine::Vector3& start, const engine::Vector3& end);
        float GetParameterFromDistance(float startParameter01, float distance) const override;
        engine::Vector3 GetPoint(float t01) const override;
        /// End minus start, not normalised.
        engine::Vector3 dir;
    };

    class Circle final : public Shape {
    public:
        Circle() = default;
        /// An arc from `start` about `origo`, sweeping `angle` degrees about the world z axis.
        Circle(const engine::Vector3& start, const engine::Vector3& origo, float angle);
        float GetParameterFromDistance(float startParameter01, float distance) const override;
        engine::Vector3 GetPoint(float t01) const override;
        engine::Vector3 origo;
        float angle = 0;
    };

    /// The generator's tuning (the defaults are the game's).
    struct Settings {
        float StartChanceOfDropingPiece = 0.1f;
        float EndChanceOfDroppingPiece = 0.9f;
        float DistanceTillMinimumDropTime = 2000;
        float minGapOdds = 0.25f;
        float maxGapOdds = 0.75f;
        float DistanceTillMaxGapOdds = 4000;
        float SpecialRoadPartChance = 0.4f;
        float chanceOfForcedDrop = 0.5f;
        float chanceOfLongForcedDropOnForcedDrop = 0.5f;
        float MinLineLength = 10;
        float MaxLineLength = 30;
        float MinCircleRadius = 10;
        float MaxCircleRadius = 40;
        float MinAngle = -80;
        float MaxAngle = 60;
        float GapDrop = 5;
        /// Extra collapse delay a forced drop gives its stretch, s.
        float addTimeToplankDropIncrementMax = 0.4f;
    };

    /// What the chain asks of the road it is laid into.
    class Hooks {
    public:
        /// Planks in the open stretch; 0 when none is open.
        virtual int OpenStretchPlanks() const = 0;
        /// Extra collapse delay for the open stretch (forced drops, huge jumps).
        virtual void AddTimeToOpenStretch(float seconds) = 0;
        /// A gap: the open stretch ends at `end`.
        virtual void CloseStretch(const engine::Vector3& end) = 0;
        virtual void CheckSpecialsToBeRemoved() = 0;
        virtual bool TimeForCinematic(float x) = 0;
        /// Places the due cinematic piece at `at`; its offset to the road's
        /// restart, and whether the piece changes the biome.
        virtual engine::Vector3 SpawnCinematicLevelPart(const engine::Vector3& at, bool& changingBiome) = 0;
        /// Places a special road part at `at`; the offset to the road's continuation.
        virtual engine::Vector3 SpawnSpecialRoadPart(const engine::Vector3& at) = 0;
        /// The road restarts near the origin at x (after a biome change).
        virtual void RoadRestartedAt(float x) = 0;
        /// A forced drop from `start` along `dir`: rings on the car's flight.
        virtual void PlaceFlameWheels(const engine::Vector3& start, const engine::Vector3& dir, bool hugeJump) = 0;

    protected:
        ~Hooks() = default;
    };

    EndlessRoadPlanner(EndlessRandom& random, Hooks& hooks);
    EndlessRoadPlanner(EndlessRandom& random, Hooks& hooks, const Settings& settings);

    Settings settings;

    /// Starts the chain at `origin` with its first curve (a horizontal line);
    /// the first piece is measured from 10 below the origin.
    void Begin(const engine::Vector3& origin);
    /// The point of the next piece, `unitLength` on along the chain (twice
    /// that on a line); starts the next curve when the current one runs out.
    engine::Vector3 NextPosition(float unitLength);
    /// Decides and builds the next curve (`genLine`: it must be a line).
    void CalculateNextCurve(bool genLine);

    /// The difficulty distance: the car's x past where it was set, never
    /// below 0; none while no car is set.
    void SetDistance(std::optional<float> distance);
    std::optional<float> Distance() const { return distance_; }
    /// The collapse chance of a new stretch at the present distance.
    float CollapseChance() const;
    /// The odds of a gap at the present distance.
    float GapOdds() const;

    // The chain's state.
    const Shape& CurrentCurve() const;
    CurveType CurrentCurveType() const { return type_; }
    float currentParameterOnCurve = 0;
    engine::Vector3 lastRoadPiecePoint;
    engine::Vector3 lastCurveEndPosition;
    /// The road's direction at the end of the current curve, degrees from +x towards +y.
    float lastAngleInDegrees = 0;
    /// Curves in the open stretch (3 again after each gap).
    int curveIndex = 0;
    /// A forced drop happened in the open stretch.
    bool dropHappened = false;
    /// The next arc must end at 5 degrees: a cinematic piece is due.
    bool forceCinematic = false;
    /// The last line was a huge jump.
    bool wasHugeJump = false;
    /// Curves made since the chain began.
    long long curvesMade = 0;
    /// The current curve begins at the end of a hand-made piece: its first
    /// piece is laid against that end rather than a step on.
    bool continuesAfterPiece = false;

    /// The unit vector at `degrees` from +x towards +y.
    static engine::Vector3 Direction(float degrees);

private:
    /// Ends the open stretch at a gap and moves the road on past it; may
    /// turn the next curve into the arc that leads to a cinematic piece.
    void MakeGap(engine::Vector3& dir, CurveType& type);
    /// A hand-made piece was placed: the road goes on from its end, level.
    void ContinueAfterPiece(const engine::Vector3& end, engine::Vector3& dir);

    EndlessRandom& random_;
    Hooks& hooks_;
    Line line_;
    Circle circle_;
    CurveType type_ = CurveType::Line;
    std::optional<float> distance_;
};
