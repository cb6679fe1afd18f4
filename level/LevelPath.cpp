/*
 * Joins a level's start, curves and goal into one line of points and tells where on it a position
 * lies: progress from 0 to 1, nearest point and angle. InitializePath builds the tables that the
 * lookups read; without curves it keeps only the start-goal distance, direction and plane. The
 * player is followed locally from currentIndex, which Update moves while the level runs, and other
 * positions search the whole path. A checkpoint lookup stores an index and a percentage that
 * OnCheckpoint puts back.
 */
#include "level/LevelPath.h"

#include <algorithm>
#include <cmath>

#include "core/MyLog.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "level/CarSpot.h"
#include "level/Curve.h"
#include "level/Goal.h"
#include "level/LevelController.h"
#include "level/LevelMetaData.h"
#include "level/RampCreator.h"
#include "vehicles/CarController.h"

using engine::Vector3;

LevelPath* LevelPath::Instance = nullptr;

namespace {

float XZDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

struct Parts {
    engine::GameObject* start = nullptr;
    engine::GameObject* goal = nullptr;
    std::vector<Curve*> curves;
    bool ordered = false;
};

CarSpot* FirstPlayerSpot(const std::vector<CarSpot*>& spots) {
    for (CarSpot* spot : spots) {
        if (spot->IsPlayerCar) return spot;
    }
    return nullptr;
}

// Replaces the curves found by search with the authored list, leaving out dead references.
// `ordered` then keeps the callers from sorting them again.
void TakeOrderedList(const LevelMetaData* meta, Parts& parts) {
    if (!meta || meta->CurveOrderListOrNull.empty()) return;
    parts.curves.clear();
    for (const auto& c : meta->CurveOrderListOrNull) {
        if (Curve* curve = c.Get()) parts.curves.push_back(curve);
    }
    parts.ordered = true;
}

// With a level controller the search stays below the level's root, and start or goal may come back
// null. Without one the whole world is searched, and a missing player spot or goal gives empty
// Parts.
Parts FindParts() {
    Parts parts;
    std::vector<CarSpot*> spots;
    if (LevelController* level = LevelController::Instance) {
        engine::GameObject* root = level->LevelTransform();
        root->GetComponentsInChildren(spots, true);
        if (CarSpot* spot = FirstPlayerSpot(spots)) parts.start = &spot->gameObject();
        if (Goal* g = root->GetComponentInChildren<Goal>(true)) parts.goal = &g->gameObject();
        root->GetComponentsInChildren(parts.curves, false);
        TakeOrderedList(root->GetComponent<LevelMetaData>(), parts);
        return parts;
    }
    engine::World& world = engine::World::Current();
    world.FindObjectsOfType(spots, true);
    Goal* g = world.FindObjectOfType<Goal>(true);
    CarSpot* spot = FirstPlayerSpot(spots);
    if (!spot || !g) return {};
    parts.start = &spot->gameObject();
    parts.goal = &g->gameObject();
    world.FindObjectsOfType(parts.curves, true);
    if (!parts.curves.empty()) TakeOrderedList(parts.curves.front()->GetComponentInParent<LevelMetaData>(true), parts);
    return parts;
}

// Distance from the start gives the path order only while each curve lies farther out than the one
// before; a path that turns back needs the authored list.
void SortByDistanceTo(std::vector<Curve*>& curves, const engine::GameObject* start) {
    const Vector3 origin = start ? start->transform().Position() : Vector3::zero();
    std::stable_sort(curves.begin(), curves.end(), [&](const Curve* a, const Curve* b) {
        return Vector3::Distance(a->transform().Position(), origin) <
               Vector3::Distance(b->transform().Position(), origin);
    });
}

}  // namespace

// Turns `v` around the vertical axis: 90 degrees take (0, 0, 1) to (1, 0, 0), the same sense as
// the angle from GetPathPosition.
Vector3 LevelPath::Yaw(float degrees, Vector3 v) {
    const float r = degrees * engine::Mathf::Deg2Rad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

engine::GameObject* LevelPath::GatherCurves(std::vector<Curve*>& curves) {
    Parts parts = FindParts();
    if (!parts.ordered) SortByDistanceTo(parts.curves, parts.start);
    curves = std::move(parts.curves);
    return parts.start;
}

void LevelPath::Awake() {
    MyLog::Info("===> [LevelPath] Awake");
    Instance = this;
    ILevelPath::Instance = this;
}

void LevelPath::Start() {
    MyLog::Info("===> [LevelPath] Start");
    if (LevelController* level = LevelController::Instance) {
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
        Listen(level->OnLevelLoaded, [this] { InitializePath(); });
    }
    isInPlayMode = true;
}

void LevelPath::OnDestroy() {
    // Another path may have taken the pointer in its Awake; then it must stay.
    if (Instance == this) Instance = nullptr;
    if (ILevelPath::Instance == this) ILevelPath::Instance = nullptr;
}

// Puts the player's tracking back to the stored checkpoint. Otherwise the local search would go on
// from where the car was last and could settle on the wrong stretch.
void LevelPath::OnCheckpoint() {
    currentIndex = checkpointIndex;
    currentPercentage01 = checkpointPercentage01;
}

Vector3 LevelPath::StartPosition() const { return start ? start->transform().Position() : Vector3::zero(); }
Vector3 LevelPath::GoalPosition() const { return goal ? goal->transform().Position() : Vector3::zero(); }

float LevelPath::LevelProgressPercentage01() {
    const LevelController* level = LevelController::Instance;
    CarController* car = level ? level->PlayerCar.Get() : nullptr;
    return GetPercentageOnPath(car ? car->transform().Position() : Vector3::zero(), true);
}

void LevelPath::InitializePath() {
    currentIndex = 0;
    currentPercentage01 = 0;
    IsInitialized = true;

    Parts parts = FindParts();
    start = parts.start;
    goal = parts.goal;
    if (!parts.ordered) SortByDistanceTo(parts.curves, parts.start);
    Curves.assign(parts.curves.begin(), parts.curves.end());
    pathPoints.clear();
    pathDirections.clear();
    distance01.clear();
    xzArc_.clear();
    totalDistance = 0;
    // The tables stay empty; GetPercentageOnPath and PutPointToPath build again on their next call
    // while either end is missing.
    if (!start || !goal) return;

    if (!Curves.empty()) {
        if (LevelController* level = LevelController::Instance) {
            if (CarController* car = level->PlayerCar.Get()) car->SetCurveConstraints();
        }
    }

    const Vector3 startPos = start->transform().Position();
    const Vector3 goalPos = goal->transform().Position();
    if (Curves.empty()) {
        totalDistance = XZDistance(startPos, goalPos);
        const Vector3 f = start->transform().Forward();
        // The start's forward turned by 90 degrees in XZ: (0, 0, 1) gives the normal (1, 0, 0).
        // The distance below puts the start position on the plane.
        LevelPlane.normal = Vector3(f.z, 0, -f.x).Normalized();
        LevelPlane.distance = -Vector3::Dot(LevelPlane.normal, startPos);
        LevelForward = (goalPos - startPos).Normalized();
        return;
    }

    std::vector<Vector3> points{startPos};
    for (const auto& ref : Curves) {
        Curve* curve = ref.Get();
        if (!curve) continue;
        curve->CreatePathPoints(true);
        const Vector3 last = points.back();
        const Vector3 gap = curve->StartPosition - last;
        const float length = gap.Magnitude();
        // Gaps are filled with points 1 m apart, and from 200 m on with wider steps to limit their
        // number: 350 m gives step 3, so points at 1, 4, 7 m and so on. The 0.5 m margin keeps the
        // last one off the curve's start.
        const int step = length > 100 ? static_cast<int>(length / 100) : 1;
        const Vector3 unit = gap.Normalized();
        for (int m = 1; static_cast<float>(m) < length - 0.5f; m += step) points.push_back(last + unit * m);
        points.insert(points.end(), curve->PathPoints.begin(), curve->PathPoints.end());
    }
    const Curve* lastCurve = nullptr;
    // The last references may be dead, so the path leaves for the goal from the last curve still
    // alive.
    for (auto it = Curves.rbegin(); it != Curves.rend() && !lastCurve; ++it) lastCurve = it->Get();
    const Vector3 end = lastCurve ? lastCurve->EndPosition : startPos;
    const Vector3 toGoal = goalPos - end;
    const float toGoalLength = toGoal.Magnitude();
    const Vector3 toGoalUnit = toGoal.Normalized();
    for (int k = 1; static_cast<float>(k) < toGoalLength; ++k) points.push_back(end + toGoalUnit * k);
    points.push_back(goalPos);

    pathPoints = std::move(points);
    const std::size_t n = pathPoints.size();
    // Running length with height, then divided by the total: segments of 10, 30 and 60 m give 0,
    // 0.1, 0.4 and 1.
    distance01.assign(n, 0);
    for (std::size_t i = 1; i < n; ++i) {
        distance01[i] = distance01[i - 1] + Vector3::Distance(pathPoints[i - 1], pathPoints[i]);
    }
    const float total = distance01.back();
    if (total > 0) {
        for (float& d : distance01) d /= total;
    }
    // In metres and without height, to match the distances NearestIndex compares it with;
    // distance01 is neither.
    xzArc_.assign(n, 0);
    for (std::size_t i = 1; i < n; ++i) xzArc_[i] = xzArc_[i - 1] + XZDistance(pathPoints[i - 1], pathPoints[i]);
    searchHint_ = 0;
    pathDirections.assign(n, Vector3::zero());
    for (std::size_t i = 0; i + 1 < n; ++i) pathDirections[i] = Flat(pathPoints[i + 1] - pathPoints[i]).Normalized();
    // No segment leaves the last point, so it takes the direction before it; a zero vector would
    // turn the angle to 0 right at the goal.
    if (n >= 2) pathDirections[n - 1] = pathDirections[n - 2];
}

// With searchAll the nearest point of the whole path is taken. Otherwise the search walks from
// currentIndex to the first local minimum, which keeps the player on its own stretch where the
// path passes close to itself.
int LevelPath::GetIndex(Vector3 position, bool searchAll) const {
    const int n = static_cast<int>(pathPoints.size());
    if (n == 0) return 0;
    auto dist = [&](int i) { return XZDistance(position, pathPoints[static_cast<std::size_t>(i)]); };
    if (searchAll) return NearestIndex(position);
    int i = std::clamp(currentIndex, 0, n - 1);
    while (i + 1 < n && dist(i + 1) < dist(i)) ++i;
    while (i > 0 && dist(i - 1) < dist(i)) --i;
    return i;
}

int LevelPath::NearestIndex(Vector3 position) const {
    const int n = static_cast<int>(pathPoints.size());
    auto dist = [&](int i) { return XZDistance(position, pathPoints[static_cast<std::size_t>(i)]); };
    if (xzArc_.size() != pathPoints.size()) {
        // Points set by hand (tests): every one is looked at.
        int best = 0;
        float bestDistance = dist(0);
        for (int i = 1; i < n; ++i) {
            const float d = dist(i);
            if (d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        return best;
    }
    // The first point nearest to `position`, as a walk over every point finds it, without
    // looking at them all: the distance changes along the path by at most the path's own
    // length, so from a point d metres further than the best so far the next d metres of
    // path cannot hold a nearer one. The last answer (callers move little between
    // lookups) gives a near best to start from.
    int best = std::clamp(searchHint_, 0, n - 1);
    float bestDistance = dist(best);
    // Rounding of the running lengths and distances stays far below this.
    constexpr double kSlack = 0.01;
    for (int i = 0; i < n;) {
        const float d = dist(i);
        // On equal distance the lower index wins, because the hint may have started the search
        // further along.
        if (d < bestDistance || (d == bestDistance && i < best)) {
            best = i;
            bestDistance = d;
        }
        // With a best of 5 m and this point at 25 m, skip is 19.99 m: points within that much path
        // are still at least 5.01 m away.
        const double skip = static_cast<double>(d) - bestDistance - kSlack;
        if (skip <= 0) {
            ++i;
            continue;
        }
        // On to the first point beyond `skip` metres of path from point i.
        const double reach = xzArc_[static_cast<std::size_t>(i)] + skip;
        // Starting at i + 1 guarantees progress; when no point lies beyond `reach`, i becomes n
        // and the loop ends.
        i = static_cast<int>(std::upper_bound(xzArc_.begin() + i + 1, xzArc_.end(), reach) - xzArc_.begin());
    }
    searchHint_ = best;
    return best;
}

// Projects `position` onto the segment beside its nearest point and blends angle and progress
// between the segment's ends. Fewer than two points give the default result. The angle is 0 along
// +Z and 90 along +X.
LevelPath::PathPosition LevelPath::GetPathPosition(Vector3 position, bool isPlayer, bool isCheckpoint) {
    PathPosition result;
    const int n = static_cast<int>(pathPoints.size());
    if (n < 2) return result;
    const int i = GetIndex(position, !isPlayer);
    int a = i;
    int b = i + 1;
    // The nearest point may lie ahead of the position or behind it. With points every 10 m and a
    // position at 27 m, the nearest is 30; the previous is 7 m away, less than the segment's 10 m,
    // so 20 to 30 is used. At 33 m it is 13 m away, so 30 to 40 is used.
    if (i == n - 1) {
        a = i - 1;
        b = i;
    } else if (i == 0) {
        a = 0;
        b = 1;
    } else if (XZDistance(position, pathPoints[static_cast<std::size_t>(i - 1)]) <
               XZDistance(pathPoints[static_cast<std::size_t>(i - 1)], pathPoints[static_cast<std::size_t>(i)])) {
        a = i - 1;
        b = i;
    }
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    const Vector3 A = Flat(pathPoints[ua]);
    const Vector3 B = Flat(pathPoints[ub]);
    const Vector3 V = Flat(position);
    const float segment = Vector3::Dot(B - A, B - A);
    const float t = segment > 0 ? engine::Mathf::Clamp01(Vector3::Dot(V - A, B - A) / segment) : 0.0f;
    result.Position = Vector3(A.x + (B.x - A.x) * t, 0, A.z + (B.z - A.z) * t);
    const Vector3 dir = pathDirections[ua] + (pathDirections[ub] - pathDirections[ua]) * t;
    result.Angle = std::atan2(dir.x, dir.z) * engine::Mathf::Rad2Deg;
    result.Percentage01 = distance01[ua] + (distance01[ub] - distance01[ua]) * t;
    if (isPlayer) currentIndex = i;
    if (isCheckpoint) {
        checkpointIndex = i;
        checkpointPercentage01 = result.Percentage01;
    }
    return result;
}

// Once the car is dead or the run is over, progress keeps its last value until a checkpoint or a
// new path sets it.
void LevelPath::Update() {
    const LevelController* level = LevelController::Instance;
    if (!level || level->gameState != GameState::Running || !IsCurvedLevel()) return;
    CarController* car = level->PlayerCar.Get();
    if (!car || !car->IsAlive) return;
    const PathPosition p = GetPathPosition(car->transform().Position(), true, false);
    currentPercentage01 = p.Percentage01;
    car->CurvePathDEBUG(p.Angle, p.Position);
}

float LevelPath::GetPercentageOnPath(Vector3 position, bool isPlayer) {
    if (!start || !goal) InitializePath();
    if (IsCurvedLevel()) {
        // `position` is not used here: the player's progress is what Update last stored, as a full
        // search could jump to a neighbouring stretch.
        if (isPlayer) return currentPercentage01;
        return GetPathPosition(position, false, false).Percentage01;
    }
    if (totalDistance < 1) return 0;
    const Vector3 startPos = StartPosition();
    const bool racing = LevelController::Instance && LevelController::Instance->IsRacingLevel();
    return StraightPercentage(position, startPos, racing ? (GoalPosition() - startPos).Normalized() : Vector3::zero(),
                              racing);
}

// Share of the start-goal distance: 30 m from the start of a 120 m level is 0.25. Callers first
// check that totalDistance is at least 1.
float LevelPath::StraightPercentage(Vector3 position, Vector3 startPos, Vector3 along, bool racing) const {
    // A race measures along the start-goal line.
    if (racing) position = startPos + Vector3::Project(position - startPos, along);
    return engine::Mathf::Clamp01(XZDistance(position, startPos) / totalDistance);
}

// Works like GetPercentageOnPath for cars other than the player, with start and direction worked
// out once for the whole batch. `out` must have room for as many entries as `positions`.
void LevelPath::GetPercentagesOnPath(std::span<const Vector3> positions, std::span<float> out) {
    const engine::GameObject* startObject = start.Get();
    const engine::GameObject* goalObject = goal.Get();
    if (!startObject || !goalObject || IsCurvedLevel() || totalDistance < 1) {
        for (std::size_t i = 0; i < positions.size(); ++i) out[i] = GetPercentageOnPath(positions[i], false);
        return;
    }
    const Vector3 startPos = startObject->transform().Position();
    const bool racing = LevelController::Instance && LevelController::Instance->IsRacingLevel();
    const Vector3 along = racing ? (goalObject->transform().Position() - startPos).Normalized() : Vector3::zero();
    for (std::size_t i = 0; i < positions.size(); ++i)
        out[i] = StraightPercentage(positions[i], startPos, along, racing);
}

LevelPath::GoalLine LevelPath::GetGoalLine() const {
    const Vector3 goalPos = GoalPosition();
    return {goalPos, (goalPos - StartPosition()).Normalized()};
}

// The sideways offset does not count: with the goal at z = 100, the line along +Z and a car at x =
// 5, z = 70, the result is 30. It carries no sign, so it grows again past the goal.
float LevelPath::DistanceToGoal(const GoalLine& line, Vector3 position) {
    const Vector3 v = Vector3::Project(line.goal - position, line.along);
    return std::sqrt(v.x * v.x + v.z * v.z);
}

float LevelPath::GetDistanceToGoal(Vector3 position) const { return DistanceToGoal(GetGoalLine(), position); }

// Without curves only the sideways offset is removed and the height stays: on a line along +Z from
// the origin, (3, 2, 40) becomes (0, 2, 40). With curves the point comes back with y = 0.
Vector3 LevelPath::PutPointToPath(Vector3 position, bool isCheckpoint) {
    if (!start || !goal) InitializePath();
    if (IsCurvedLevel()) return GetPathPosition(position, false, isCheckpoint).Position;
    const Vector3 startPos = StartPosition();
    const Vector3 normal = Vector3::Cross(GoalPosition() - startPos, Vector3::up()).Normalized();
    return position - normal * Vector3::Dot(position - startPos, normal);
}

// Collects path points from the nearest one on until `distance` metres are used up or the path
// ends; 3 m over points 1 m apart gives 4 points.
std::vector<Vector3> LevelPath::GetPathStartingFromPosition(Vector3 position, float distance) const {
    std::vector<Vector3> result;
    if (pathPoints.empty()) return result;
    const auto first = static_cast<std::size_t>(GetIndex(position, true));
    result.push_back(pathPoints[first]);
    for (std::size_t i = first + 1; i < pathPoints.size() && distance > 0; ++i) {
        const float d = XZDistance(result.back(), pathPoints[i]);
        // A point closer than this is dropped, but its length still counts, since the next one is
        // measured from the last kept point.
        if (d > 0.5f) {
            result.push_back(pathPoints[i]);
            distance -= d;
        }
    }
    return result;
}

// Halves the index range towards the end whose value is closer, relying on distance01 rising along
// the path. For 0.3 in 0, 0.25, 0.5, 0.75, 1 the range goes from 0-4 to 0-2 to 1-2, and index 1 is
// the nearer.
int LevelPath::GetClosestIndexBinary(float percentage01) const {
    if (distance01.empty()) return 0;
    int lo = 0;
    int hi = static_cast<int>(distance01.size()) - 1;
    int mid = hi / 2;
    auto at = [&](int i) { return distance01[static_cast<std::size_t>(i)]; };
    for (int iteration = 0;; ++iteration) {
        if (iteration >= 1000) return mid;
        if (std::fabs(percentage01 - at(lo)) < std::fabs(percentage01 - at(hi))) {
            hi = mid;
        } else {
            lo = mid;
        }
        if (lo + 1 >= hi) break;
        mid = (lo + hi) / 2;
    }
    if (lo == hi) return hi;
    return std::fabs(percentage01 - at(lo)) < std::fabs(percentage01 - at(hi)) ? lo : hi;
}

// Ramps are numbered from 0 by distance from the player's spot. The sorted list is kept and
// rebuilt only when `creator` is not in it, as with the ramps of a newly loaded level.
int LevelPath::GetRampCreationOrderNumber(RampCreator* creator) {
    auto find = [&] {
        return std::find_if(_ramps.begin(), _ramps.end(),
                            [&](const engine::Ref<RampCreator>& r) { return r == creator; });
    };
    if (_ramps.empty() || find() == _ramps.end()) {
        std::vector<RampCreator*> ramps;
        if (LevelController* level = LevelController::Instance)
            level->LevelTransform()->GetComponentsInChildren(ramps, true);
        std::vector<CarSpot*> spots;
        if (LevelController* level = LevelController::Instance)
            level->LevelTransform()->GetComponentsInChildren(spots, true);
        const CarSpot* spot = FirstPlayerSpot(spots);
        const Vector3 origin = spot ? spot->transform().Position() : Vector3::zero();
        std::stable_sort(ramps.begin(), ramps.end(), [&](const RampCreator* a, const RampCreator* b) {
            return Vector3::Distance(a->transform().Position(), origin) <
                   Vector3::Distance(b->transform().Position(), origin);
        });
        _ramps.assign(ramps.begin(), ramps.end());
    }
    const auto it = find();
    if (it == _ramps.end()) {
        MyLog::Error("RAMP NOT FOUND???");
        return 0;
    }
    return static_cast<int>(it - _ramps.begin());
}
