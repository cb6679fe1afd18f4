/*
 * Turns a curve into a polyline of samples with the running distance at each, so that positions
 * can be handled in metres instead of curve fractions. Rebuild fills both lists in step, and the
 * queries build them on first use through EnsureBuilt. Project goes from a world point to a
 * distance, Travel shifts that distance, and Evaluate turns it back into a point and tangent.
 */
#include "level_objects/SplinePath.h"

#include <algorithm>

#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

void SplinePath::Describe(engine::Fields<SplinePath>& f) { f("SamplesPerSection", &SplinePath::SamplesPerSection); }

void SplinePath::Rebuild() {
    // Set even when the curve turns out invalid, so the queries do not rebuild each time; a later
    // change of the children needs an explicit Rebuild.
    built_ = true;
    std::vector<Vector3> points;
    const engine::Transform& t = transform();
    for (int i = 0; i < t.ChildCount(); ++i) points.push_back(t.GetChild(i)->Position());
    curve_.SetControlPoints(points);
    samples_.clear();
    distances_.clear();
    if (!curve_.Valid()) return;
    // Neighbouring sections share a sample: 4 control points at 32 per section give 32 * 3 + 1 =
    // 97.
    const int count = std::max(1, SamplesPerSection) * (curve_.ControlPointCount() - 1) + 1;
    samples_.reserve(static_cast<std::size_t>(count));
    distances_.reserve(static_cast<std::size_t>(count));
    double along = 0;
    for (int k = 0; k < count; ++k) {
        const Vector3 p = curve_.Evaluate(static_cast<double>(k) / (count - 1));
        if (k > 0) along += Vector3::Distance(samples_.back(), p);
        samples_.push_back(p);
        distances_.push_back(along);
    }
}

void SplinePath::EnsureBuilt() {
    if (!built_) Rebuild();
}

bool SplinePath::Valid() {
    EnsureBuilt();
    return samples_.size() >= 2;
}

double SplinePath::Length() {
    EnsureBuilt();
    return distances_.empty() ? 0 : distances_.back();
}

double SplinePath::Project(const Vector3& point) {
    EnsureBuilt();
    if (samples_.size() < 2) return 0;
    double best = 0;
    float bestDistance = -1;
    for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
        const Vector3 a = samples_[i];
        const Vector3 ab = samples_[i + 1] - a;
        const float len2 = ab.SqrMagnitude();
        const float u = len2 > 0 ? std::clamp(Vector3::Dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = (a + ab * u - point).SqrMagnitude();
        // A negative bestDistance means nothing is measured yet; on a tie the earlier segment
        // wins.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = distances_[i] + (distances_[i + 1] - distances_[i]) * u;
        }
    }
    return best;
}

double SplinePath::Travel(double position, double metres, bool towardsEnd) {
    const double p = position + (towardsEnd ? metres : -metres);
    return std::clamp(p, 0.0, Length());
}

void SplinePath::Evaluate(double position, Vector3& point, Vector3& tangent) {
    EnsureBuilt();
    if (samples_.size() < 2) {
        point = samples_.empty() ? transform().Position() : samples_.front();
        tangent = Vector3::right();
        return;
    }
    position = std::clamp(position, 0.0, distances_.back());
    // For distances 0, 2, 5 and position 3 this finds 5, so i is 1 and u is 1/3. At position 5 it
    // finds the end, and the cap below brings i back to the last segment.
    auto it = std::upper_bound(distances_.begin(), distances_.end(), position);
    std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - distances_.begin()) - 1));
    i = std::min(i, samples_.size() - 2);
    const double span = distances_[i + 1] - distances_[i];
    const float u = span > 0 ? static_cast<float>((position - distances_[i]) / span) : 0.0f;
    const Vector3 a = samples_[i];
    const Vector3 b = samples_[i + 1];
    point = a + (b - a) * u;
    const Vector3 d = b - a;
    tangent = d.SqrMagnitude() > 0 ? d.Normalized() : Vector3::right();
}
