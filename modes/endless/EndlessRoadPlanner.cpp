#include "modes/endless/EndlessRoadPlanner.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "modes/endless/EndlessRandom.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// ---- curves -----------------------------------------------------------------------

EndlessRoadPlanner::Line::Line(const Vector3& start, const Vector3& end) : dir(end - start) {
    StartPosition = start;
    EndPosition = end;
    length = Vector3::Distance(start, end);
}

float EndlessRoadPlanner::Line::GetParameterFromDistance(float startParameter01, float distance) const {
    // A curve of no length is all end.
    if (length <= 0) return 1;
    return Mathf::Clamp01(distance / length + startParameter01);
}

Vector3 EndlessRoadPlanner::Line::GetPoint(float t01) const { return StartPosition + dir * Mathf::Clamp01(t01); }

EndlessRoadPlanner::Circle::Circle(const Vector3& start, const Vector3& centre, float sweep)
    : origo(centre), angle(sweep) {
    StartPosition = start;
    length = Vector3::Distance(start, centre) * std::fabs(sweep) * Mathf::Deg2Rad;
    EndPosition = GetPoint(1);
}

float EndlessRoadPlanner::Circle::GetParameterFromDistance(float startParameter01, float distance) const {
    if (length <= 0) return 1;
    return Mathf::Clamp01(distance / length + startParameter01);
}

Vector3 EndlessRoadPlanner::Circle::GetPoint(float t01) const {
    return origo + Quaternion::AngleAxis(angle * Mathf::Clamp01(t01), Vector3::forward()) * (StartPosition - origo);
}

// ---- the chain --------------------------------------------------------------------

EndlessRoadPlanner::EndlessRoadPlanner(EndlessRandom& random, Hooks& hooks) : random_(random), hooks_(hooks) {}

EndlessRoadPlanner::EndlessRoadPlanner(EndlessRandom& random, Hooks& hooks, const Settings& s)
    : settings(s), random_(random), hooks_(hooks) {}

Vector3 EndlessRoadPlanner::Direction(float degrees) {
    return Quaternion::AngleAxis(degrees, Vector3::forward()) * Vector3::right();
}

const EndlessRoadPlanner::Shape& EndlessRoadPlanner::CurrentCurve() const {
    if (type_ == CurveType::Line) return line_;
    return circle_;
}

void EndlessRoadPlanner::Begin(const Vector3& origin) {
    lastCurveEndPosition = origin;
    CalculateNextCurve(false);
    lastRoadPiecePoint = origin + Vector3(0, -10, 0);
    currentParameterOnCurve = 0;
}

void EndlessRoadPlanner::SetDistance(std::optional<float> distance) {
    // A car set behind where it was set (a respawn further back) counts as
    // distance 0, not as a road easier than the start.
    if (distance && *distance < 0) distance = 0.0f;
    distance_ = distance;
}

float EndlessRoadPlanner::CollapseChance() const {
    const Settings& s = settings;
    if (!distance_) return s.StartChanceOfDropingPiece;
    if (*distance_ > s.DistanceTillMinimumDropTime) return s.EndChanceOfDroppingPiece;
    return s.StartChanceOfDropingPiece +
           *distance_ * (s.EndChanceOfDroppingPiece - s.StartChanceOfDropingPiece) / s.DistanceTillMinimumDropTime;
}

float EndlessRoadPlanner::GapOdds() const {
    const Settings& s = settings;
    if (!distance_) return s.minGapOdds;
    if (*distance_ > s.DistanceTillMaxGapOdds) return s.maxGapOdds;
    return s.minGapOdds + *distance_ * (s.maxGapOdds - s.minGapOdds) / s.DistanceTillMaxGapOdds;
}

Vector3 EndlessRoadPlanner::NextPosition(float unitLength) {
    // The step keeps the doubling of the curve it was measured on.
    const float step = type_ == CurveType::Line ? 2 * unitLength : unitLength;
    const float remaining = Vector3::Distance(lastRoadPiecePoint, CurrentCurve().GetPoint(1));
    float parameter = 0;
    if (remaining < step) {
        float leftover = step - remaining;
        CalculateNextCurve(type_ == CurveType::Line && leftover > 9.9f);
        // After a hand-made piece the first piece starts at the piece's end: a
        // piece on a line reaches forward from its point, one on an arc is
        // centred on it.
        if (continuesAfterPiece) leftover = type_ == CurveType::Line ? 0.0f : unitLength / 2;
        parameter = CurrentCurve().GetParameterFromDistance(0, leftover);
    } else {
        parameter = CurrentCurve().GetParameterFromDistance(currentParameterOnCurve, step);
    }
    currentParameterOnCurve = parameter;
    lastRoadPiecePoint = CurrentCurve().GetPoint(parameter);
    return lastRoadPiecePoint;
}

void EndlessRoadPlanner::CalculateNextCurve(bool genLine) {
    const Settings& s = settings;
    CurveType type = CurveType::Line;
    if (curveIndex < 2 || genLine) {
        type = CurveType::Line;
    } else if (type_ == CurveType::Line) {
        type = CurveType::Circle;
    } else {
        type = random_.Value() < 0.5f ? CurveType::Circle : CurveType::Line;
    }
    curveIndex += 1;
    continuesAfterPiece = false;
    Vector3 dir = Direction(lastAngleInDegrees);
    const Vector3 start0 = lastCurveEndPosition;
    const Vector3 dir0 = dir;

    // A climb may end in a plunge: the road goes on 5 ahead and 10 lower, pointing steeply down.
    bool forcedDrop = false;
    if (lastAngleInDegrees > 10 && lastAngleInDegrees < 90 && random_.Value() <= s.chanceOfForcedDrop &&
        hooks_.OpenStretchPlanks() >= 4) {
        const int a = random_.Range(-85, -35);
        dir = Direction(static_cast<float>(a));
        lastCurveEndPosition += Vector3(5, -10, 0);
        lastAngleInDegrees = static_cast<float>(a);
        hooks_.AddTimeToOpenStretch(s.addTimeToplankDropIncrementMax);
        dropHappened = true;
        forcedDrop = true;
    }

    if (curveIndex > 5 && (random_.Value() < GapOdds() || curveIndex > 10)) MakeGap(dir, type);

    const Vector3 start = lastCurveEndPosition;
    if (type == CurveType::Circle) {
        const float lo = lastAngleInDegrees < -30 ? -1.0f : s.MinAngle;
        const float hi = lastAngleInDegrees > 20 ? 1.0f : s.MaxAngle;
        float target = 5;
        if (forceCinematic) {
            forceCinematic = false;
        } else {
            target = random_.Range(lo, hi);
            // An arc turns at least a degree: a sliver of one adds no road, and far out its end is its start.
            if (std::fabs(target - lastAngleInDegrees) < 1)
                target = lastAngleInDegrees + (target >= lastAngleInDegrees ? 1.0f : -1.0f);
        }
        const float radius = random_.Range(s.MinCircleRadius, s.MaxCircleRadius);
        const Vector3 normal =
            Quaternion::AngleAxis(target >= lastAngleInDegrees ? 90.0f : -90.0f, Vector3::forward()) * dir;
        circle_ = Circle(start, start + normal * radius, target - lastAngleInDegrees);
        lastAngleInDegrees = target;
        wasHugeJump = false;
    } else {
        float length = random_.Range(s.MinLineLength, s.MaxLineLength);
        bool huge = false;
        if (forcedDrop && random_.Value() <= s.chanceOfLongForcedDropOnForcedDrop) {
            length = random_.Range(3 * s.MinLineLength, 5 * s.MaxLineLength);
            hooks_.AddTimeToOpenStretch(2 * length / 100);
            huge = true;
        }
        wasHugeJump = huge;
        line_ = Line(start, start + dir * length);
    }
    type_ = type;
    if (forcedDrop) hooks_.PlaceFlameWheels(start0, dir0, wasHugeJump);
    lastCurveEndPosition = CurrentCurve().EndPosition;
    ++curvesMade;
}

void EndlessRoadPlanner::ContinueAfterPiece(const Vector3& end, Vector3& dir) {
    // The pieces end level, and the road goes on from their end: from the
    // point of the last laid piece plus their offset, not from the end of the
    // curve that piece lay on (a step further, higher or lower on a slope).
    lastRoadPiecePoint = end;
    lastCurveEndPosition = end;
    lastAngleInDegrees = 0;
    dir = Direction(0);
    continuesAfterPiece = true;
}

void EndlessRoadPlanner::MakeGap(Vector3& dir, CurveType& type) {
    hooks_.CloseStretch(lastCurveEndPosition);
    dropHappened = false;
    curveIndex = 3;
    const float gapLength = random_.Range(0, 3) == 2 ? 5.0f : 0.0f;
    const Vector3 shift = dir * gapLength + Vector3(0, -settings.GapDrop, 0);
    lastCurveEndPosition += shift;
    lastRoadPiecePoint += shift;
    hooks_.CheckSpecialsToBeRemoved();
    if (hooks_.TimeForCinematic(lastCurveEndPosition.x)) {
        if (std::fabs(lastAngleInDegrees) >= 40) {
            // Too steep to set the piece down: an arc to 5 degrees first; the piece waits for a later gap.
            forceCinematic = true;
            type = CurveType::Circle;
            return;
        }
        bool changingBiome = false;
        const Vector3 r = hooks_.SpawnCinematicLevelPart(lastRoadPiecePoint, changingBiome);
        if (changingBiome) {
            ContinueAfterPiece(Vector3(r.x, r.y, lastCurveEndPosition.z), dir);
            hooks_.RoadRestartedAt(r.x);
        } else if (r.x > 0) {
            ContinueAfterPiece(lastRoadPiecePoint + r, dir);
        }
        return;
    }
    if (std::fabs(lastAngleInDegrees) < 45 && random_.Value() < settings.SpecialRoadPartChance && !wasHugeJump) {
        // Nothing placed (no part to place) leaves the road as it was.
        const Vector3 r = hooks_.SpawnSpecialRoadPart(lastRoadPiecePoint);
        if (r.x > 0) ContinueAfterPiece(lastRoadPiecePoint + r, dir);
    }
}
