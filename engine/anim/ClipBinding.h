#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TypeDesc.h"

namespace engine {

class GameObject;
struct ClassInfo;

/// A clip tied to the objects and fields it animates under one root object.
/// Binding looks everything up once; applying and firing events then only
/// resolve ids, so they allocate nothing.
class ClipBinding {
public:
    /// The clip must outlive the binding (it is read, not copied).
    void Bind(const AnimationClip& clip, GameObject& root);
    const AnimationClip* Clip() const { return clip_; }

    /// Writes the clip's values at `time` seconds, moved `weight` of the way
    /// from the current values (1 replaces them). Channels without keys are left alone.
    void Apply(float time, float weight) const;
    /// Calls the events lying in (from, to] of the unwrapped clip time, once per pass.
    void FireEvents(float from, float to) const;

private:
    enum class Property { Position, LocalPosition, Rotation, Scale, Active, Color, Alpha };
    struct Binding {
        const AnimationTrack* track = nullptr;
        Property property = Property::LocalPosition;
        Ref<Object> target;  ///< the transform, or the component holding the field
        const FieldDesc* field = nullptr;
        const ClassInfo* info = nullptr;
    };
    struct Event {
        const AnimationEvent* event = nullptr;
        CallArgument argument;
    };

    void Call(const Event& event) const;

    const AnimationClip* clip_ = nullptr;
    Ref<GameObject> root_;
    std::vector<Binding> bindings_;
    std::vector<Event> events_;
};

}  // namespace engine
