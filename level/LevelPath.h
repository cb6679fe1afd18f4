#pragma once

#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "vehicles/ILevelPath.h"

class Curve;
class RampCreator;
namespace engine {
class GameObject;
}

/// The course of the loaded level. A straight level runs on the line from
/// the player's spot to the goal, in a vertical plane; a curved level on a
/// polyline sampled from its curves and joined by straight fillers. Answers
/// progress, distance to the goal and snapping, and hands the player car its
/// path heading every frame of a curved run. The cars follow it as the level path.
class LevelPath : public engine::Behaviour, public ILevelPath {
public:
    struct Plane {
        engine::Vector3 normal = engine::Vector3::zero();
        float distance = 0;
    };
    /// A point of the course: `Position` (y always 0), the path yaw `Angle` in
    /// degrees (+90 for +x) and the progress `Percentage01`.
    struct PathPosition {
        engine::Vector3 Position;
        float Angle = 0;
        float Percentage01 = 0;
    };

    static LevelPath* Instance;
    static constexpr float DEBUG_Y_OFFSET_FOR_DRAWING = 1;

    bool DrawVerticalDebug = false;
    Plane LevelPlane;
    engine::Vector3 LevelForward = engine::Vector3::zero();
    /// The level's curves in path order; empty on a straight level.
    std::vector<engine::Ref<Curve>> Curves;
    engine::Ref<engine::GameObject> start;
    engine::Ref<engine::GameObject> goal;
    bool isInPlayMode = false;
    int currentIndex = 0;
    float currentPercentage01 = 0;
    std::vector<engine::Vector3> pathPoints;
    std::vector<engine::Vector3> pathDirections;
    std::vector<float> distance01;
    float totalDistance = 0;
    int checkpointIndex = 0;
    float checkpointPercentage01 = 0;
    bool IsInitialized = false;

    bool IsCurvedLevel() const override { return !Curves.empty(); }
    engine::Vector3 LevelPlaneNormal() const override { return LevelPlane.normal; }
    engine::Vector3 LevelForwardDirection() const override { return LevelForward; }
    engine::Vector3 StartPosition() const;
    engine::Vector3 GoalPosition() const;
    /// The player car's progress 0..1.
    float LevelProgressPercentage01();

    void InitializePath();
    PathPosition GetPathPosition(engine::Vector3 position, bool isPlayer, bool isCheckpoint);
    int GetIndex(engine::Vector3 position, bool searchAll) const;
    float GetPercentageOnPath(engine::Vector3 position, bool isPlayer) override;
    /// GetPercentageOnPath of computer cars' positions, what they share read once.
    void GetPercentagesOnPath(std::span<const engine::Vector3> positions, std::span<float> out);
    /// Distance to the goal measured along the straight start-goal line, on every level.
    float GetDistanceToGoal(engine::Vector3 position) const;
    /// The goal and the start-goal direction, for the distances of several cars.
    struct GoalLine {
        engine::Vector3 goal, along;
    };
    GoalLine GetGoalLine() const;
    static float DistanceToGoal(const GoalLine& line, engine::Vector3 position);
    engine::Vector3 PutPointToPath(engine::Vector3 position, bool isCheckpoint) override;
    std::vector<engine::Vector3> GetPathStartingFromPosition(engine::Vector3 position, float distance) const;
    int GetClosestIndexBinary(float percentage01) const;
    /// The order in which the level's ramp builders make their meshes: by distance from the start.
    int GetRampCreationOrderNumber(RampCreator* creator);
    void CreateLevelPathEDITOR() {}

    /// Rotates v about the vertical by `degrees`, positive turning +z toward +x.
    static engine::Vector3 Yaw(float degrees, engine::Vector3 v);
    /// The level's curves in path order (the level's own order, or by distance
    /// from the player's spot); returns the player's spot object, or null.
    static engine::GameObject* GatherCurves(std::vector<Curve*>& curves);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The share of the straight path at a position; a race measures along `along`, the start-goal line.
    float StraightPercentage(engine::Vector3 position, engine::Vector3 startPos, engine::Vector3 along,
                             bool racing) const;
    void OnCheckpoint();
    /// The first path point nearest to `position` in the XZ plane.
    int NearestIndex(engine::Vector3 position) const;

    std::vector<engine::Ref<RampCreator>> _ramps;
    /// Path length in the XZ plane from the first point to each point.
    std::vector<double> xzArc_;
    /// Where the last full lookup found its point: the next one starts from there.
    mutable int searchHint_ = 0;
};
