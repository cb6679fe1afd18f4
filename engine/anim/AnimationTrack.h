#pragma once

#include <string>

#include "engine/math/AnimationCurve.h"
#include "engine/scene/Fields.h"

namespace engine {

/// One animated value of a clip: a property of the object found by `path`
/// under the animated object ("" is the object itself, "Body/Wheel" a grandchild).
///
/// property: "position" (world), "localPosition", "rotation" (local euler
/// degrees), "scale" (local), "active" (x above 0.5 is active), and, on the
/// component class `component` at its saved field `field`: "color" (x y z w
/// are r g b a) or "alpha" (x; a Color field's alpha or a float field).
struct AnimationTrack {
    std::string path;
    std::string property;
    std::string component;
    std::string field;
    AnimationCurve x, y, z, w;

    static void Describe(Fields<AnimationTrack>& f) {
        f("path", &AnimationTrack::path)("property", &AnimationTrack::property);
        f("component", &AnimationTrack::component)("field", &AnimationTrack::field);
        f("x", &AnimationTrack::x)("y", &AnimationTrack::y)("z", &AnimationTrack::z)("w", &AnimationTrack::w);
    }
};

}  // namespace engine
