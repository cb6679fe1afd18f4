#pragma once

#include <vector>

#include "engine/math/Vector3.h"

/// A smooth curve through a row of control points: a uniform Catmull-Rom
/// curve with one extra point at each end, mirrored from its neighbour, or,
/// when the first and last points coincide (a closed track), the point before
/// the last and the one after the first, so that the track joins smoothly.
/// Fractions run from 0 (the first point) to 1 (the last), one section per
/// pair of neighbouring points.
class PointPath {
public:
    /// Takes the points (copied into storage kept between calls: setting
    /// the same number of points again allocates nothing).
    void SetControlPoints(const std::vector<engine::Vector3>& points);
    /// At least two points: anything less is no curve.
    bool Valid() const { return count_ >= 2; }
    int ControlPointCount() const { return count_; }

    /// The point at fraction t, clamped to [0, 1].
    engine::Vector3 Evaluate(double t) const;
    /// The fraction of the curve nearest to p, by halving: the half whose
    /// distance grows past the middle is dropped. Stops within 1 mm or after
    /// 1000 rounds.
    double NearestFraction(const engine::Vector3& p) const;
    /// `count` positions at fractions k / count, k = 0 .. count - 1 (the end itself is left out).
    void Sample(std::vector<engine::Vector3>& out, int count) const;

private:
    std::vector<engine::Vector3> q_;  ///< the points with one more at each end
    int count_ = 0;
};
