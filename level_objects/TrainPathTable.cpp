#include "level_objects/TrainPathTable.h"

#include <cmath>

#include "core/Helpers.h"

using engine::Vector3;

double TrainPathTable::GetPathIndexFromPosition(const Vector3& x) const {
    const int count = Count();
    if (count == 0) return 0;
    if (count == 1) return 0;
    int a = 0;
    float best = (P(0) - x).SqrMagnitude();
    for (int i = 1; i < count; ++i) {
        const float d = (P(i) - x).SqrMagnitude();
        if (d < best) {
            best = d;
            a = i;
        }
    }
    int lower = a;
    if (a == 0) {
        lower = 0;
    } else if (a == count - 1 || (P(a - 1) - x).SqrMagnitude() < (P(a + 1) - x).SqrMagnitude()) {
        lower = a - 1;
    }
    return lower + static_cast<double>(Helpers::InverseLerp(P(lower), P(lower + 1), x));
}

Vector3 TrainPathTable::GetPathIndexPosition(double k) const {
    const int count = Count();
    if (count == 0) return Vector3::zero();
    if (k >= count - 1) return P(count - 1);
    if (k <= 0) return P(0);
    const int lo = static_cast<int>(std::floor(k));
    const int hi = static_cast<int>(std::ceil(k));
    // Weighted by the fraction between the two points, so that a step shorter
    // than their spacing moves the car by the step, not by a whole point.
    const float w = static_cast<float>(k - lo);
    return P(lo) + (P(hi) - P(lo)) * w;
}

double TrainPathTable::GetDeltaPathIndex(double k, float dist) const {
    const int count = Count();
    float r = std::fabs(dist);
    const int sign = dist < 0 ? -1 : 1;
    int a = static_cast<int>(dist < 0 ? std::floor(k) : std::ceil(k));
    Vector3 c = GetPathIndexPosition(k);
    if (a < 0) return 0;
    if (a >= count) return count;
    // The rest of the walk counts from where it stands: k itself until it
    // passes a point, then that point.
    double at = k;
    for (;;) {
        const float d = Vector3::Distance(c, P(a));
        if (r > d) {
            r -= d;
            c = P(a);
            at = a;
            a += sign;
            if (a < 0) return 0;
            if (a >= count) return count;
            continue;
        }
        const int from = a - sign;
        if (from < 0) return 0;
        if (from >= count) return count;
        const float span = Vector3::Distance(P(from), P(a));
        // Two samples on one spot: the walk has reached the second.
        if (span < 1e-6f) return a;
        return at + sign * static_cast<double>(r / span);
    }
}

double TrainPathTable::GetPathIndexInDistanceFromAnother(double k, float dist) const {
    const int count = Count();
    const Vector3 c = GetPathIndexPosition(k);
    const int sign = dist < 0 ? -1 : 1;
    const float want = std::fabs(dist);
    const int first = static_cast<int>(dist < 0 ? std::floor(k) : std::ceil(k));
    int a = first;
    while (a >= 0) {
        if (a >= count) return count;
        if (want > Vector3::Distance(c, P(a))) {
            a += sign;
            continue;
        }
        const int from = a - sign;
        if (from < 0) return 0;
        if (from >= count) return count;
        const float span = Vector3::Distance(P(from), P(a));
        if (span < 1e-6f) return a;
        // Within k's own segment the point lies between k and the next point.
        if (a == first) return k + sign * static_cast<double>(want / span);
        return from + sign * static_cast<double>((want - Vector3::Distance(c, P(from))) / span);
    }
    return 0;
}
