#pragma once

#include <vector>

#include "engine/math/Vector3.h"

/// A track sampled into a row of points, walked by fractional indices: index
/// k lies between points floor(k) and ceil(k), at the fraction k - floor(k)
/// of the way. The walks that place a train's cars one behind the other.
class TrainPathTable {
public:
    std::vector<engine::Vector3>& Points() { return points_; }
    const std::vector<engine::Vector3>& Points() const { return points_; }
    int Count() const { return static_cast<int>(points_.size()); }

    /// The fractional index nearest to x: on the segment from the nearest
    /// point towards whichever neighbour lies closer to x.
    double GetPathIndexFromPosition(const engine::Vector3& x) const;
    /// The position at index k (the first point below 0, the last at the end or past it).
    engine::Vector3 GetPathIndexPosition(double k) const;
    /// The index `dist` metres along the track from k (backwards when
    /// negative); 0 before the first point, Count() past the last.
    double GetDeltaPathIndex(double k, float dist) const;
    /// The index whose point lies `dist` metres from k's point in a straight
    /// line, searching forward (or backward when negative) along the track.
    double GetPathIndexInDistanceFromAnother(double k, float dist) const;

private:
    const engine::Vector3& P(int i) const { return points_[static_cast<std::size_t>(i)]; }
    std::vector<engine::Vector3> points_;
};
