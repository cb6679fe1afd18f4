/*
 * Turns a curve's child objects into a list of sampled points, with its length and the position
 * and direction at both ends. The number of children picks the shape, and CreatePathPoints must
 * run before GetTangent has samples to read. A one-child arc has no heading of its own, so it
 * takes one from the end of the curve before it, which is sampled again for that.
 */
#include "level/Curve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelPath.h"

using engine::Vector3;

void Curve::Describe(engine::Fields<Curve>& f) {
    f("CurveAmplitude", &Curve::CurveAmplitude);
    f("CurveFunctionType", &Curve::CurveFunctionType);
    f("CurveRadius", &Curve::CurveRadius);
    f("CurveAngle", &Curve::CurveAngle);
    f("DrawVerticalDebug", &Curve::DrawVerticalDebug);
    f("IsForcingPosition", &Curve::IsForcingPosition);
    f("ResetPosition", &Curve::ResetPosition);
}

// Radius 30 and angle 45 give 540 samples; radius 30 and angle 180 would give 2160 and are held to
// 2000. The fraction is dropped, so a small enough arc gets no samples.
int Curve::ArcSampleCount(float radius, float angle) {
    return std::min(MaxSamples, static_cast<int>(radius * 0.4f * std::fabs(angle)));
}

void Curve::CreatePathPoints(bool forceCreate) {
    // The game is always playing here: unforced requests come from editor aids only.
    if (!forceCreate) return;
    IsCreated = true;
    engine::Transform& t = transform();
    const int n = t.ChildCount();
    if (n == 0) {
        PathPoints.clear();
        Length = 0;
        return;
    }
    StartPosition = t.GetChild(0)->Position();
    EndPosition = t.GetChild(n - 1)->Position();

    const int count = n == 1 ? ArcSampleCount(CurveRadius, CurveAngle) : MaxSamples;
    PathPoints.assign(static_cast<std::size_t>(std::max(count, 0)), Vector3::zero());
    Length = 0;
    const Vector3 chord = EndPosition - StartPosition;

    Vector3 centre, r0, side;
    if (n == 1) {
        // This samples the previous curve again, and if that is an arc too, the one before it,
        // back to a curve of another shape or the first one.
        const Vector3 previous = GetPreviousPathPoint().position;
        const Vector3 dir(StartPosition.x - previous.x, 0, StartPosition.z - previous.z);
        StartDirection = dir;
        // The centre lies at a right angle to the heading, on the side the sign of CurveAngle
        // turns to. Heading +z from the origin with radius 30 and angle 45, it is at x = -30.
        centre =
            StartPosition + LevelPath::Yaw(-90.0f * engine::Mathf::Sign(CurveAngle), dir.Normalized()) * CurveRadius;
        r0 = StartPosition - centre;
    } else if (n == 2) {
        side = LevelPath::Yaw(90.0f, chord.Normalized());
    }

    std::vector<Vector3> control;
    if (n >= 3) {
        // Extended by one point at each end; equal ends close the loop.
        control.reserve(static_cast<std::size_t>(n) + 2);
        std::vector<Vector3> c;
        for (int i = 0; i < n; ++i) c.push_back(t.GetChild(i)->Position());
        const bool closed = c.front() == c.back();
        // A spline section needs a neighbour on both sides. A closed loop borrows the points
        // across the seam, so that the direction carries on through it; an open curve mirrors its
        // first and last steps outward.
        control.push_back(closed ? c[static_cast<std::size_t>(n - 2)] : c[0] - (c[1] - c[0]));
        control.insert(control.end(), c.begin(), c.end());
        control.push_back(closed ? c[1]
                                 : c[static_cast<std::size_t>(n - 1)] +
                                       (c[static_cast<std::size_t>(n - 1)] - c[static_cast<std::size_t>(n - 2)]));
    }

    for (int i = 0; i < count; ++i) {
        // Never reaches 1, so the last sample stops one step short of the end: an arc of 45
        // degrees in 540 samples ends at about 44.92 degrees.
        const float u01 = static_cast<float>(i) / static_cast<float>(count);
        Vector3 sample;
        if (n == 1) {
            sample = centre + LevelPath::Yaw(-u01 * CurveAngle, r0);
        } else if (n == 2) {
            // Both bumps are 0 at the start and 1 halfway, so CurveAmplitude is the largest
            // sideways distance, and a negative one bends to the other side.
            const float bump =
                CurveFunctionType == FunctionType::Sine ? std::sin(engine::Mathf::PI * u01) : 4.0f * (u01 - u01 * u01);
            sample = StartPosition + chord * u01 + side * (CurveAmplitude * bump);
        } else {
            const int sections = n - 1;
            // Section k runs from child k to child k + 1. With 4 children, u01 = 0.5 gives 1.5, so
            // k = 1 and u = 0.5. The cap keeps rounding up to a whole last section from reading
            // past the control points.
            const int k = std::min(static_cast<int>(std::floor(u01 * static_cast<float>(sections))), sections - 1);
            const float u = u01 * static_cast<float>(sections) - static_cast<float>(k);
            const Vector3& a = control[static_cast<std::size_t>(k)];
            const Vector3& b = control[static_cast<std::size_t>(k + 1)];
            const Vector3& c = control[static_cast<std::size_t>(k + 2)];
            const Vector3& d = control[static_cast<std::size_t>(k + 3)];
            sample = ((a * -1.0f + b * 3.0f - c * 3.0f + d) * (u * u * u) +
                      (a * 2.0f - b * 5.0f + c * 4.0f - d) * (u * u) + (c - a) * u + b * 2.0f) *
                     0.5f;
        }
        PathPoints[static_cast<std::size_t>(i)] = sample;
        if (i > 0) Length += Vector3::Distance(PathPoints[static_cast<std::size_t>(i - 1)], sample);
    }

    if (count < 2) return;  // a degenerate curve: authoring keeps these out of levels
    // An arc's end is known only once it is sampled; the other shapes keep the last child's
    // position.
    if (n == 1) {
        EndPosition = PathPoints.back();
    } else {
        StartDirection = (PathPoints[1] - PathPoints[0]).Normalized();
    }
    EndDirection = (PathPoints[static_cast<std::size_t>(count - 1)] - PathPoints[static_cast<std::size_t>(count - 2)])
                       .Normalized();
}

Curve::PathPoint Curve::GetPreviousPathPoint() {
    std::vector<Curve*> curves;
    engine::GameObject* start = LevelPath::GatherCurves(curves);
    PathPoint startPoint{Vector3::zero(), Vector3::forward()};
    if (start) startPoint = {start->transform().Position(), start->transform().Forward()};
    const auto it = std::find(curves.begin(), curves.end(), this);
    // The first curve, or one that was not gathered, begins at the start spot, or at the origin
    // facing forward if there is none.
    if (it == curves.end() || it == curves.begin()) return startPoint;
    Curve* previous = *(it - 1);
    previous->CreatePathPoints(true);
    return {previous->EndPosition, previous->EndDirection};
}

Vector3 Curve::GetTangent(int index) const {
    const int count = static_cast<int>(PathPoints.size());
    if (count < 2 || index < 0 || index >= count) return Vector3::zero();
    const auto i = static_cast<std::size_t>(index);
    // The last sample has no next one, so it looks back instead. An index out of range, or fewer
    // than two samples, gives a zero vector, not a unit one.
    if (index == count - 1) return (PathPoints[i] - PathPoints[i - 1]).Normalized();
    return (PathPoints[i + 1] - PathPoints[i]).Normalized();
}
