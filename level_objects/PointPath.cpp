/*
 * Runs a smooth Catmull-Rom curve through a list of control points, addressed by a fraction from 0
 * to 1. SetControlPoints must come first: it stores the points with one extra neighbour at each
 * end, which Evaluate needs for the outer sections.
 */
#include "level_objects/PointPath.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

void PointPath::SetControlPoints(const std::vector<Vector3>& points) {
    count_ = static_cast<int>(points.size());
    q_.resize(points.size() + 2);
    std::copy(points.begin(), points.end(), q_.begin() + 1);
    if (count_ < 2) return;
    const Vector3& first = points.front();
    const Vector3& last = points.back();
    // Ends closer than about 0.00001 units count as one point. A closed path borrows neighbours
    // from across the seam so that it passes smoothly; an open one mirrors them, so points at 0
    // and 10 get a neighbour at -10.
    const bool closed = (first - last).SqrMagnitude() < 1e-10f;
    if (closed && count_ > 2) {
        q_.front() = points[points.size() - 2];
        q_.back() = points[1];
    } else {
        q_.front() = first + (first - points[1]);
        q_.back() = last + (last - points[points.size() - 2]);
    }
}

Vector3 PointPath::Evaluate(double t) const {
    if (count_ < 2) return count_ == 1 ? q_[1] : Vector3::zero();
    t = std::clamp(t, 0.0, 1.0);
    const int sections = count_ - 1;
    // Five points make four sections, so t = 0.6 gives 2.4: section 2, u = 0.4. The cap keeps t =
    // 1 in the last section with u = 1.
    const int i = std::min(static_cast<int>(std::floor(t * sections)), sections - 1);
    const float u = static_cast<float>(t * sections - i);
    const Vector3& a = q_[static_cast<std::size_t>(i)];
    const Vector3& b = q_[static_cast<std::size_t>(i) + 1];
    const Vector3& c = q_[static_cast<std::size_t>(i) + 2];
    const Vector3& d = q_[static_cast<std::size_t>(i) + 3];
    const float u2 = u * u;
    const float u3 = u2 * u;
    return ((a * -1.0f + b * 3.0f - c * 3.0f + d) * u3 + (a * 2.0f - b * 5.0f + c * 4.0f - d) * u2 + (c - a) * u +
            b * 2.0f) *
           0.5f;
}

// Halves the range towards whichever side is nearer, judged by a probe 0.001 ahead. This relies on
// the distance having a single dip along the path.
double PointPath::NearestFraction(const Vector3& p) const {
    double t = 0.5;
    double lo = 0;
    double hi = 1;
    for (int round = 0; round < 1000; ++round) {
        const float d = Vector3::Distance(p, Evaluate(t));
        if (d < 0.001f) break;
        const float d2 = Vector3::Distance(p, Evaluate(t + 0.001));
        if (d > d2) {
            lo = t;
        } else {
            hi = t;
        }
        t = lo + (hi - lo) / 2;
    }
    return t;
}

void PointPath::Sample(std::vector<Vector3>& out, int count) const {
    out.resize(static_cast<std::size_t>(std::max(count, 0)));
    // Dividing by count leaves out the end: four samples fall at 0, 0.25, 0.5 and 0.75.
    for (int k = 0; k < count; ++k) out[static_cast<std::size_t>(k)] = Evaluate(static_cast<double>(k) / count);
}
