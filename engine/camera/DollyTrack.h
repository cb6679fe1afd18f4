#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class Fields;

/// A path of straight pieces through waypoints given in the track object's
/// own space, so moving or turning the object carries the path along.
/// Places on it are normalised by length: 0 is the first waypoint, 1 the
/// last (or the first again on a looped track).
class DollyTrack : public Behaviour {
public:
    static void Describe(Fields<DollyTrack>& f);

    std::vector<Vector3> waypoints;
    bool looped = false;

    /// Length in the track's own units (before scale).
    float PathLength() const;
    /// Clamped to [0, 1], or wrapped on a looped track.
    float Standardize(float normalized) const;
    /// World position at a normalised place; the object's position without waypoints.
    Vector3 EvaluatePosition(float normalized) const;
    /// World direction of travel at a normalised place; the object's forward without a piece.
    Vector3 EvaluateTangent(float normalized) const;

private:
    int SegmentCount() const;
    Vector3 Point(int index) const;
    /// The piece a place falls on and how far along it (0 to 1).
    bool Locate(float normalized, int& segment, float& along) const;
};

}  // namespace engine
