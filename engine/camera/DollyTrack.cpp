/*
 * Maps a normalised distance to a point and a direction on a chain of straight pieces. Locate does
 * the search for both Evaluate methods, which then carry the result from the track's space into
 * the world. Lengths are summed anew on each call, so waypoints can be edited at run time without
 * refreshing anything.
 */
#include "engine/camera/DollyTrack.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

namespace engine {

void DollyTrack::Describe(Fields<DollyTrack>& f) {
    f("waypoints", &DollyTrack::waypoints);
    f("looped", &DollyTrack::looped);
}

// A loop has one piece more, from the last waypoint back to the first: 4 waypoints give 3 pieces
// open and 4 looped.
int DollyTrack::SegmentCount() const {
    const int n = static_cast<int>(waypoints.size());
    if (n < 2) return 0;
    return looped ? n : n - 1;
}

// The remainder makes index n the first waypoint again, which closes the loop. The list must not
// be empty.
Vector3 DollyTrack::Point(int index) const {
    const int n = static_cast<int>(waypoints.size());
    return waypoints[static_cast<std::size_t>(index % n)];
}

float DollyTrack::PathLength() const {
    float length = 0;
    for (int i = 0; i < SegmentCount(); ++i) length += Vector3::Distance(Point(i), Point(i + 1));
    return length;
}

float DollyTrack::Standardize(float normalized) const {
    if (!looped) return Mathf::Clamp01(normalized);
    const float wrapped = Mathf::Repeat(normalized, 1.0f);
    // Exactly 1 on a loop is the start again, but a cart driven to 1 should read as done.
    return (normalized >= 1.0f && wrapped == 0.0f) ? 1.0f : wrapped;
}

// Walks the pieces, using up the distance. With pieces of 3 and 1, place 0.875 is 3.5 along, so it
// lands on the second piece at 0.5. Returns false, leaving the outputs alone, when there is no
// length to travel.
bool DollyTrack::Locate(float normalized, int& segment, float& along) const {
    const int segments = SegmentCount();
    const float total = PathLength();
    if (segments == 0 || total <= 0) return false;
    float remaining = Standardize(normalized) * total;
    for (int i = 0; i < segments; ++i) {
        const float piece = Vector3::Distance(Point(i), Point(i + 1));
        // The last piece takes whatever is left, so rounding in the sums cannot push a place of 1
        // off the end.
        if (remaining <= piece || i == segments - 1) {
            segment = i;
            along = piece > 0 ? Mathf::Clamp01(remaining / piece) : 0.0f;
            return true;
        }
        remaining -= piece;
    }
    return false;
}

Vector3 DollyTrack::EvaluatePosition(float normalized) const {
    if (waypoints.empty()) return transform().Position();
    int segment = 0;
    float along = 0;
    // Without a usable piece, such as with a single waypoint, the first waypoint stands for the
    // whole track.
    if (!Locate(normalized, segment, along)) return transform().TransformPoint(waypoints.front());
    return transform().TransformPoint(Vector3::Lerp(Point(segment), Point(segment + 1), along));
}

Vector3 DollyTrack::EvaluateTangent(float normalized) const {
    int segment = 0;
    float along = 0;
    if (!Locate(normalized, segment, along)) return transform().Forward();
    return transform().TransformDirection((Point(segment + 1) - Point(segment)).Normalized());
}

}  // namespace engine
