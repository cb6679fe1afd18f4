#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "level_objects/PointPath.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// A spline track that trains may follow: the curve through its children's
/// world positions, in order, measured along its length. A position on it is
/// the distance in metres from its first point.
class SplinePath : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SplinePath>& f);

    /// Curve samples per section between two children.
    int SamplesPerSection = 32;

    /// The position nearest to a world point.
    double Project(const engine::Vector3& point);
    /// The position `metres` on from `position`, towards the end or towards
    /// the start; it stops at the ends.
    double Travel(double position, double metres, bool towardsEnd);
    /// The world point at a position and the unit tangent there (pointing towards the end).
    void Evaluate(double position, engine::Vector3& point, engine::Vector3& tangent);
    double Length();
    /// Reads the children again (after they moved).
    void Rebuild();
    bool Valid();

private:
    void EnsureBuilt();

    PointPath curve_;
    std::vector<engine::Vector3> samples_;
    std::vector<double> distances_;  ///< along the curve, per sample
    bool built_ = false;
};
