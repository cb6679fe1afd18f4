/*
 * Ties a clip's tracks and events to live objects, then plays them back by time. Bind resolves
 * paths, component names and field names into bindings, dropping with a warning each track it
 * cannot resolve. Apply samples the curves at a wrapped or clamped time and blends them into the
 * targets, while FireEvents takes the unwrapped time and passes each due event to Call. The
 * bindings point into the clip's own tracks and events, so after those lists change Bind has to
 * run again before either is used.
 */
#include "engine/anim/ClipBinding.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/SameBits.h"
#include "engine/runtime/Log.h"
#include "engine/scene/CachedCast.h"
#include "engine/scene/ClassRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// The index found is cast to ClipBinding::Property in Bind, so this list must keep the order of
// that enum: "scale" gives 3, which is Property::Scale. The loop bound must grow with the list.
bool ParseProperty(const std::string& name, int& out) {
    static const char* const names[] = {"position", "localPosition", "rotation", "scale", "active", "color", "alpha"};
    for (int i = 0; i < 7; ++i) {
        if (name == names[i]) {
            out = i;
            return true;
        }
    }
    return false;
}

float Channel(const AnimationCurve& curve, float time, float current, float weight) {
    if (curve.length() == 0) return current;
    return current + (curve.Evaluate(time) - current) * weight;
}

Vector3 Blend(const AnimationTrack& track, float time, const Vector3& current, float weight) {
    return {Channel(track.x, time, current.x, weight), Channel(track.y, time, current.y, weight),
            Channel(track.z, time, current.z, weight)};
}

}  // namespace

void ClipBinding::Bind(const AnimationClip& clip, GameObject& root) {
    clip_ = &clip;
    root_ = &root;
    bindings_.clear();
    events_.clear();
    for (const AnimationTrack& track : clip.tracks) {
        int property = 0;
        if (!ParseProperty(track.property, property)) {
            Log::Warning("animation clip " + clip.name + ": unknown property \"" + track.property + "\"");
            continue;
        }
        Transform* t = track.path.empty() ? &root.transform() : root.transform().Find(track.path);
        if (!t) {
            Log::Warning("animation clip " + clip.name + ": no object at \"" + track.path + "\"");
            continue;
        }
        Binding b;
        b.track = &track;
        b.property = static_cast<Property>(property);
        b.target = t;
        // Colour and alpha tracks write a reflected field instead of the transform, so the target
        // becomes the first component on the object that the named class accepts.
        if (b.property == Property::Color || b.property == Property::Alpha) {
            const ClassInfo* info = ClassRegistry::Find(track.component);
            const FieldDesc* field = info ? info->FindField(track.field) : nullptr;
            Component* holder = nullptr;
            if (info && info->fromObject) {
                for (const auto& c : t->gameObject().Components()) {
                    if (info->fromObject(c.get())) {
                        holder = c.get();
                        break;
                    }
                }
            }
            // A colour track needs a Color field; an alpha track takes either a Color, of which it
            // writes only the a channel, or a plain float.
            const bool fits = field && (field->type->kind == FieldKind::Color ||
                                        (b.property == Property::Alpha && field->type->kind == FieldKind::Float));
            if (!holder || !fits) {
                Log::Warning("animation clip " + clip.name + ": no colour field " + track.component + "." +
                             track.field + " at \"" + track.path + "\"");
                continue;
            }
            b.target = holder;
            b.field = field;
            b.info = info;
        }
        bindings_.push_back(b);
    }
    for (const AnimationEvent& e : clip.events) {
        Event bound;
        bound.event = &e;
        bound.argument.stringValue = e.stringParameter;
        bound.argument.floatValue = e.floatParameter;
        bound.argument.intValue = e.intParameter;
        // The bool argument is derived from the int parameter: 0 is false, any other value true.
        bound.argument.boolValue = e.intParameter != 0;
        events_.push_back(std::move(bound));
    }
}

void ClipBinding::Apply(float time, float weight) const {
    if (!clip_) return;
    const float length = clip_->length;
    float t = time;
    // Looping wraps the time into the clip: with length 2, time 5 becomes 1, and time 2 becomes 0,
    // the first frame again. Other clips hold their first or last frame outside the range. A
    // length of 0 skips both, which also avoids dividing by it.
    if (length > 0) t = clip_->loop ? time - length * std::floor(time / length) : std::clamp(time, 0.0f, length);
    for (const Binding& b : bindings_) {
        // Targets are resolved on each call because an object may have been destroyed since Bind;
        // its tracks are then skipped.
        Object* object = b.target.Get();
        if (!object) continue;
        const AnimationTrack& track = *b.track;
        if (b.field) {
            void* owner = b.info->fromObject(object);
            if (!owner) continue;
            void* storage = b.field->access(owner);
            // Bind lets a float field through for alpha tracks only, so this needs no check of the
            // property; the value comes from the x curve.
            if (b.field->type->kind == FieldKind::Float) {
                float& value = *static_cast<float*>(storage);
                value = Channel(track.x, t, value, weight);
            } else if (b.property == Property::Alpha) {
                Color& c = *static_cast<Color*>(storage);
                c.a = Channel(track.x, t, c.a, weight);
            } else {
                Color& c = *static_cast<Color*>(storage);
                c = Color(Channel(track.x, t, c.r, weight), Channel(track.y, t, c.g, weight),
                          Channel(track.z, t, c.b, weight), Channel(track.w, t, c.a, weight));
            }
            continue;
        }
        auto* transform = CachedCast<Transform>(object);
        if (!transform) continue;
        switch (b.property) {
            case Property::Position:
                transform->SetPosition(Blend(track, t, transform->Position(), weight));
                break;
            case Property::LocalPosition: {
                const Vector3 now = transform->LocalPosition();
                const Vector3 next = Blend(track, t, now, weight);
                // The value it holds already: a write would only mark it and all below it moved.
                if (!SameBits(next, now)) transform->SetLocalPosition(next);
                break;
            }
            case Property::Rotation:
                transform->SetLocalEulerAngles(Blend(track, t, transform->LocalEulerAngles(), weight));
                break;
            case Property::Scale: {
                const Vector3 now = transform->LocalScale();
                const Vector3 next = Blend(track, t, now, weight);
                if (!SameBits(next, now)) transform->SetLocalScale(next);
                break;
            }
            case Property::Active: {
                // On and off cannot be blended, so the track takes effect only from weight 0.5
                // upwards. The curve must then exceed 0.5 to activate the object.
                if (track.x.length() == 0 || weight < 0.5f) break;
                const bool active = track.x.Evaluate(t) > 0.5f;
                GameObject& go = transform->gameObject();
                if (go.ActiveSelf() != active) go.SetActive(active);
                break;
            }
            default:
                break;
        }
    }
}

// The start is excluded and the end included, so consecutive steps sharing a boundary fire an
// event on it once. To fire an event at time 0, the caller must pass a start just below 0. Equal,
// reversed or NaN times fire nothing.
void ClipBinding::FireEvents(float from, float to) const {
    if (!clip_ || events_.empty() || !(to > from)) return;
    const float length = clip_->length;
    if (!clip_->loop || length <= 0) {
        for (const Event& e : events_) {
            if (e.event->time > from && e.event->time <= to) Call(e);
        }
        return;
    }
    const auto first = static_cast<long long>(std::floor(from / length));
    const auto last = static_cast<long long>(std::floor(to / length));
    // Each pass the step touches is checked, so a long step fires an event several times. With
    // length 2, an event at 1 and a step from 1.5 to 6, passes 0 to 3 put it at 1, 3, 5 and 7, and
    // the calls are for 3 and 5. A start just below 0 gives pass -1, which is raised to 0.
    for (long long pass = std::max(first, 0LL); pass <= last; ++pass) {
        const float base = static_cast<float>(pass) * length;
        for (const Event& e : events_) {
            const float at = base + e.event->time;
            if (at > from && at <= to) Call(e);
        }
    }
}

// Each component on the root whose class has a method of the event's name is called, not just the
// first.
void ClipBinding::Call(const Event& event) const {
    GameObject* root = root_.Get();
    if (!root) return;
    // By index: a called method may add components.
    for (std::size_t i = 0; i < root->Components().size(); ++i) {
        Component* c = root->Components()[i].get();
        const ClassInfo* info = ClassRegistry::Of(*c);
        if (!info || !info->fromObject) continue;
        const MethodDesc* method = info->FindMethod(event.event->function);
        if (method) method->call(info->fromObject(c), event.argument);
        // The method may have destroyed the root, so this is checked before the loop reads its
        // components again.
        if (!root_) return;
    }
}

}  // namespace engine
