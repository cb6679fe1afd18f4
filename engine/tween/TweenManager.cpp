/*
 * Keeps tweens in reusable slots and moves them forward once per frame. Update passes each running
 * root tween's new time to Advance, which turns it into a pass and a fraction for Render. Render
 * eases the fraction and calls the setter, or hands a position to RenderSequence, which drives
 * nested tweens through Advance or Seek. Callbacks may kill or create tweens, so code that goes on
 * with a slot afterwards checks its generation again. While busy_ is above zero, released slots
 * wait in freed_ and are not reused.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/math/Easing.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

constexpr std::uint32_t NoParent = UINT32_MAX;

Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    if (!world_) return;
    world_->RemoveSystem(*this);
    world_->DetachSystem(*this);
}

TweenManager& TweenManager::Of(World& world) {
    if (TweenManager* found = world.System<TweenManager>()) return *found;
    GameObject* holder = world.CreateObject("[Tweens]", world.PersistentScene());
    auto* manager = holder->AddComponent<TweenManager>();
    manager->world_ = &world;
    world.AddSystem(*manager);
    world.AttachSystem(*manager);
    return *manager;
}

TweenManager& TweenManager::Current() { return Of(World::Current()); }

std::uint32_t TweenManager::Allocate(TweenData::Kind kind) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<TweenData>());
    }
    // Each TweenData sits behind its own pointer, so a reference to it stays good when a callback
    // creates tweens and slots_ grows.
    TweenData& d = *slots_[slot];
    d.alive = true;
    d.kind = kind;
    // A sequence's eased fraction becomes its timeline position, so the default OutQuad would
    // distort the timing of everything nested in it.
    if (kind == TweenData::Kind::Sequence) d.ease = Ease::Linear;
    roots_.push_back({slot, d.generation});
    return slot;
}

TweenData* TweenManager::Resolve(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= slots_.size()) return nullptr;
    TweenData* d = slots_[slot].get();
    // Release raises the generation, so a handle to an earlier use of this slot gets null even
    // when a new tween lives in it.
    return d->alive && d->generation == generation ? d : nullptr;
}

Tween TweenManager::CreateValue(int dims, std::function<void(float*)> get, std::function<void(const float*)> set,
                                const float* end, float duration) {
    const std::uint32_t slot = Allocate(TweenData::Kind::Value);
    TweenData& d = *slots_[slot];
    d.dims = std::clamp(dims, 1, 4);
    // Only stored here; Begin works out the real end, since a relative tween needs the start value
    // first.
    for (int i = 0; i < d.dims; ++i) d.endInput[i] = end[i];
    d.get = std::move(get);
    d.set = std::move(set);
    d.duration = std::max(duration, 0.0f);
    return Tween(this, slot, d.generation);
}

Tween TweenManager::CreatePath(std::function<void(float*)> get, std::function<void(const float*)> set,
                               std::vector<Vector3> waypoints, float duration, PathType type) {
    const float none[3] = {};
    Tween tween = CreateValue(3, std::move(get), std::move(set), none, duration);
    TweenData& d = *slots_[tween.slot_];
    d.waypoints = std::move(waypoints);
    d.pathType = type;
    d.path.reserve(d.waypoints.size() + 1);
    d.pathLengths.reserve(d.waypoints.size() + 1);
    return tween;
}

Sequence TweenManager::CreateSequence() {
    const std::uint32_t slot = Allocate(TweenData::Kind::Sequence);
    return Sequence(this, slot, slots_[slot]->generation);
}

int TweenManager::RunningCount() const {
    int count = 0;
    for (const Root& r : roots_) {
        const TweenData& d = *slots_[r.slot];
        if (d.alive && d.generation == r.generation && d.parent == NoParent) ++count;
    }
    return count;
}

bool TweenManager::TargetGone(const TweenData& d) const {
    return !d.target.Id().IsNone() && world_ && !world_->Resolve(d.target.Id());
}

bool TweenManager::Matches(const TweenData& d, const Object* target) const {
    if (d.target.Id().IsNone() || !target) return false;
    if (d.target.Id() == target->Id()) return true;
    const auto* component = dynamic_cast<const Component*>(world_ ? world_->Resolve(d.target.Id()) : nullptr);
    return component && static_cast<const Object*>(&component->gameObject()) == target;
}

void TweenManager::Fire(std::uint32_t slot, std::function<void()> TweenData::*callback) {
    TweenData& d = *slots_[slot];
    if (!d.alive || !(d.*callback)) return;
    // Without this, a callback that kills its own tween would have its slot reset, and the running
    // function destroyed, in the middle of the call.
    ++busy_;
    (d.*callback)();
    --busy_;
    FlushFreed();
}

void TweenManager::FlushFreed() {
    if (busy_ > 0) return;
    for (const std::uint32_t slot : freed_) {
        TweenData& d = *slots_[slot];
        // Keep the buffers' capacity so that a reused slot need not allocate again.
        auto elements = std::move(d.elements);
        auto waypoints = std::move(d.waypoints);
        auto path = std::move(d.path);
        auto lengths = std::move(d.pathLengths);
        elements.clear();
        waypoints.clear();
        path.clear();
        lengths.clear();
        // The reset would put the generation back to 1, and old handles could then match a new
        // tween.
        const std::uint32_t generation = d.generation;
        d = TweenData{};
        d.generation = generation;
        d.elements = std::move(elements);
        d.waypoints = std::move(waypoints);
        d.path = std::move(path);
        d.pathLengths = std::move(lengths);
        free_.push_back(slot);
    }
    freed_.clear();
}

void TweenManager::Release(std::uint32_t slot, bool fireKill) {
    TweenData& d = *slots_[slot];
    if (!d.alive) return;
    ++busy_;
    if (fireKill) Fire(slot, &TweenData::onKill);
    d.alive = false;
    ++d.generation;
    // Nested tweens end with their sequence; an entry with a callback has no child, so its child
    // field must not be followed.
    for (const TweenData::Element& e : d.elements) {
        if (!e.callback) Release(e.child, fireKill);
    }
    freed_.push_back(slot);
    --busy_;
    FlushFreed();
}

void TweenManager::Update() {
    ++busy_;
    // Tweens created by callbacks in this loop lie past count and first move in the next frame.
    const std::size_t count = roots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because a callback that creates a tween can reallocate roots_.
        const Root r = roots_[i];
        TweenData* d = Resolve(r.slot, r.generation);
        if (!d || d->parent != NoParent) continue;
        if (TargetGone(*d)) {
            Release(r.slot, false);
            continue;
        }
        if (!d->playing || d->completed) continue;
        const float dt = d->unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        Advance(r.slot, d->time + dt);
        d = Resolve(r.slot, r.generation);
        if (d && d->completed && d->autoKill) Release(r.slot, true);
    }
    std::erase_if(roots_, [this](const Root& r) {
        const TweenData& d = *slots_[r.slot];
        // A slot released and reused between updates has a newer entry of its own, so the
        // generation test drops the old one.
        return !d.alive || d.generation != r.generation || d.parent != NoParent;
    });
    --busy_;
    FlushFreed();
}

// Runs once, when the delay is over, so the start is the value at that moment and not at creation.
// Rewind leaves started set, so a restart replays from the same start.
void TweenManager::Begin(TweenData& d) {
    d.started = true;
    if (d.kind == TweenData::Kind::Sequence) {
        // Insertion sort: stable, and allocates nothing.
        for (std::size_t i = 1; i < d.elements.size(); ++i) {
            // RenderSequence needs this order so that, where two tweens write the same value, the
            // later one wins.
            for (std::size_t j = i; j > 0 && d.elements[j - 1].at > d.elements[j].at; --j)
                std::swap(d.elements[j - 1], d.elements[j]);
        }
        return;
    }
    if (!d.get) return;
    d.get(d.start);
    if (d.waypoints.empty()) {
        for (int i = 0; i < d.dims; ++i) d.end[i] = d.relative ? d.start[i] + d.endInput[i] : d.endInput[i];
        return;
    }
    const Vector3 origin(d.start[0], d.start[1], d.start[2]);
    d.path.clear();
    d.pathLengths.clear();
    d.path.push_back(origin);
    d.pathLengths.push_back(0);
    for (const Vector3& w : d.waypoints) {
        // Relative waypoints are offsets from the start and not from each other: from x = 1,
        // offsets 2 and 4 give x = 1, 3, 5 and lengths 0, 2, 4.
        const Vector3 p = d.relative ? origin + w : w;
        d.pathLengths.push_back(d.pathLengths.back() + Vector3::Distance(d.path.back(), p));
        d.path.push_back(p);
    }
    const Vector3& last = d.path.back();
    d.end[0] = last.x;
    d.end[1] = last.y;
    d.end[2] = last.z;
}

void TweenManager::EvaluatePath(const TweenData& d, float fraction, float* out) {
    const std::size_t n = d.path.size();
    Vector3 p = d.path.back();
    if (n >= 2) {
        const float f = std::clamp(fraction, 0.0f, 1.0f);
        if (d.pathType == PathType::Linear) {
            // With lengths 0, 2, 6 and f = 0.5 the target is 3: the search stops at i = 2, and t =
            // (3 - 2) / 4 = 0.25.
            const float target = f * d.pathLengths.back();
            std::size_t i = 1;
            while (i < n - 1 && d.pathLengths[i] < target) ++i;
            const float span = d.pathLengths[i] - d.pathLengths[i - 1];
            const float t = span > 0 ? (target - d.pathLengths[i - 1]) / span : 1.0f;
            p = Vector3::LerpUnclamped(d.path[i - 1], d.path[i], t);
        } else {
            // Each segment gets an equal share of the time whatever its length: with 4 points, f =
            // 0.5 gives 1.5, so segment 1 at t = 0.5.
            const float scaled = f * static_cast<float>(n - 1);
            const std::size_t i = std::min(static_cast<std::size_t>(scaled), n - 2);
            const float t = scaled - static_cast<float>(i);
            // Mirrored end points stand in for the missing neighbours.
            const Vector3 before = i > 0 ? d.path[i - 1] : d.path[0] * 2.0f - d.path[1];
            const Vector3 after = i + 2 < n ? d.path[i + 2] : d.path[n - 1] * 2.0f - d.path[n - 2];
            p = CatmullRom(before, d.path[i], d.path[i + 1], after, t);
        }
    }
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

void TweenManager::Render(std::uint32_t slot, int pass, float fraction, bool fire) {
    TweenData& d = *slots_[slot];
    const bool backwards = d.loopType == LoopType::Yoyo && pass % 2 == 1;
    // Flipped before easing, so the way back retraces the way out: fraction 0.25 of pass 1 is
    // drawn as 0.75.
    const float f = backwards ? 1.0f - fraction : fraction;
    const float eased = d.useCurve ? d.curve.Evaluate(f) : Easing::Evaluate(d.ease, f);
    if (d.kind == TweenData::Kind::Sequence) {
        RenderSequence(slot, eased * d.duration, fire && !backwards);
        return;
    }
    // Update checks the targets of root tweens only, so this is what keeps a nested setter from
    // touching a destroyed target.
    if (!d.set || TargetGone(d)) return;
    const float passes = d.loopType == LoopType::Incremental ? static_cast<float>(pass) : 0.0f;
    float value[4];
    if (!d.path.empty()) {
        EvaluatePath(d, eased, value);
        for (int i = 0; i < 3; ++i) value[i] += (d.end[i] - d.start[i]) * passes;
    } else {
        // Incremental passes build on each other: from 0 to 10, pass 2 at eased 0.5 gives 0 + 10 *
        // 2.5 = 25.
        for (int i = 0; i < d.dims; ++i) value[i] = d.start[i] + (d.end[i] - d.start[i]) * (eased + passes);
    }
    d.set(value);
}

void TweenManager::RenderSequence(std::uint32_t slot, float position, bool fire) {
    TweenData* d = slots_[slot].get();
    const std::uint32_t generation = d->generation;
    const float last = d->lastPosition;
    if (position >= last) {
        for (std::size_t i = 0; i < d->elements.size(); ++i) {
            const TweenData::Element& e = d->elements[i];
            if (e.at > position) continue;
            if (e.callback) {
                // Fires when its time lies after the last position and up to the new one: going
                // from 1 to 1.5, a callback at 1.2 runs and one at 1 does not run again.
                if (fire && (e.at > last || last < 0)) {
                    ++busy_;
                    d->elements[i].callback();
                    --busy_;
                    d = Resolve(slot, generation);
                    if (!d) {
                        FlushFreed();
                        return;
                    }
                }
                continue;
            }
            TweenData& child = *slots_[e.child];
            const float local = std::min(position - e.at, child.FullDuration());
            // A finished tween is not drawn again, or it would overwrite a later tween of the same
            // value.
            if (child.completed && local >= child.FullDuration()) continue;
            if (fire) {
                Advance(e.child, local);
            } else {
                Seek(e.child, local);
            }
            d = Resolve(slot, generation);
            if (!d) return;
        }
    } else {
        // Going back runs from last to first, so the earliest tween of a shared value writes last.
        for (std::size_t i = d->elements.size(); i-- > 0;) {
            const TweenData::Element& e = d->elements[i];
            if (e.callback || e.at > last) continue;
            // A tween still at its end is left alone: rendering it would overwrite later ones.
            const TweenData& child = *slots_[e.child];
            if (child.completed && position - e.at >= child.FullDuration()) continue;
            Seek(e.child, std::max(position - e.at, 0.0f));
        }
    }
    d->lastPosition = position;
}

void TweenManager::Rewind(std::uint32_t slot) {
    TweenData& d = *slots_[slot];
    if (d.kind == TweenData::Kind::Sequence) {
        for (std::size_t i = d.elements.size(); i-- > 0;) {
            if (!d.elements[i].callback) Rewind(d.elements[i].child);
        }
        d.lastPosition = -1;
    } else if (d.started) {
        Render(slot, 0, 0, false);
    }
    d.time = 0;
    d.completedLoops = 0;
    d.completed = false;
}

void TweenManager::Advance(std::uint32_t slot, float time) {
    TweenData* d = slots_[slot].get();
    const std::uint32_t generation = d->generation;
    d->time = time;
    if (time < d->delay) return;
    if (!d->started) {
        Begin(*d);
        Fire(slot, &TweenData::onStart);
        if (!(d = Resolve(slot, generation))) return;
    }
    const float local = time - d->delay;
    const float duration = d->duration;
    // An endless tween of no duration counts as finite, since the number of passes comes from
    // dividing by duration.
    const bool infinite = d->loops < 0 && duration > 0;
    const int loops = infinite ? INT_MAX : std::max(d->loops, 1);
    const bool done = !infinite && (duration <= 0 || local >= duration * static_cast<float>(loops));
    // With duration 2, 3 loops and local 5, floor(2.5) gives 2 finished passes, and the fraction
    // below is (5 - 4) / 2 = 0.5.
    const int target = done ? loops : static_cast<int>(std::floor(local / duration));
    while (d->completedLoops < target) {
        // Each finished pass is drawn at its end, so a long frame skips no sequence callback or
        // onStepComplete.
        Render(slot, d->completedLoops, 1.0f, true);
        if (!(d = Resolve(slot, generation))) return;
        ++d->completedLoops;
        if (done && d->completedLoops == loops) {
            d->completed = true;
            // If one of these kills the tween, Fire finds it dead and skips the rest.
            Fire(slot, &TweenData::onUpdate);
            Fire(slot, &TweenData::onStepComplete);
            Fire(slot, &TweenData::onComplete);
            return;
        }
        Fire(slot, &TweenData::onStepComplete);
        if (!(d = Resolve(slot, generation))) return;
        if (d->kind == TweenData::Kind::Sequence && d->loopType != LoopType::Yoyo) {
            const int passes = d->completedLoops;
            // The nested tweens must go back to the start before the next pass; a yoyo plays back
            // from the end instead. Rewind clears the pass count and time, so both are restored.
            Rewind(slot);
            d->completedLoops = passes;
            d->time = time;
        }
    }
    const float fraction = duration > 0 ? (local - duration * static_cast<float>(d->completedLoops)) / duration : 1.0f;
    Render(slot, d->completedLoops, fraction, true);
    if (Resolve(slot, generation)) Fire(slot, &TweenData::onUpdate);
}

void TweenManager::Seek(std::uint32_t slot, float time) {
    TweenData& d = *slots_[slot];
    if (time < d.delay) {
        Rewind(slot);
        d.time = time;
        return;
    }
    if (!d.started) Begin(d);
    d.time = time;
    const float local = time - d.delay;
    const int loops = d.loops < 0 ? 1 : std::max(d.loops, 1);
    const bool done = d.duration <= 0 || local >= d.duration * static_cast<float>(loops);
    // At the very end the last pass at 1 is used, because the next pass at 0 would show the start
    // value.
    const int pass = done ? loops - 1 : static_cast<int>(std::floor(local / d.duration));
    const float fraction = done ? 1.0f : (local - d.duration * static_cast<float>(pass)) / d.duration;
    d.completed = done;
    d.completedLoops = done ? loops : pass;
    Render(slot, pass, fraction, false);
}

void TweenManager::Complete(std::uint32_t slot) {
    TweenData* d = slots_[slot].get();
    if (!d->alive || d->completed) return;
    const std::uint32_t generation = d->generation;
    if (d->loops < 0) {
        // An endless tween has no last pass, so the current one is finished and completed is set
        // by hand: delay 1, duration 2 and 3 passes done give time 1 + 2 * 4 = 9.
        Advance(slot, d->delay + d->duration * static_cast<float>(d->completedLoops + 1));
        if (!(d = Resolve(slot, generation))) return;
        d->completed = true;
        Fire(slot, &TweenData::onComplete);
    } else {
        Advance(slot, d->FullDuration());
    }
    d = Resolve(slot, generation);
    if (d && d->parent == NoParent && d->autoKill) Release(slot, true);
}

void TweenManager::Kill(std::uint32_t slot, bool complete) {
    TweenData& d = *slots_[slot];
    if (d.parent != NoParent) return;  // a nested tween goes with its sequence
    const std::uint32_t generation = d.generation;
    if (complete) {
        // Keeps Complete from releasing the slot, so that is done below.
        d.autoKill = false;
        Complete(slot);
    }
    if (Resolve(slot, generation)) Release(slot, true);
}

void TweenManager::Restart(std::uint32_t slot) {
    Rewind(slot);
    slots_[slot]->playing = true;
}

bool TweenManager::Adopt(std::uint32_t sequence, std::uint32_t child) {
    if (sequence == child) return false;
    TweenData& c = *slots_[child];
    if (!c.alive || c.parent != NoParent || c.started) return false;
    // Refuses a loop of parents: once B is inside A, A cannot go into B, or this walk and Release
    // would never end.
    for (std::uint32_t s = sequence; s != NoParent; s = slots_[s]->parent) {
        if (s == child) return false;
    }
    c.parent = sequence;
    return true;
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    int killed = 0;
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        // Entries are not removed here, so the index stays right even when this is called from a
        // callback during Update; tweens that onKill adds are visited too.
        const Root r = roots_[i];
        TweenData* d = Resolve(r.slot, r.generation);
        if (!d || d->parent != NoParent || !Matches(*d, target)) continue;
        Kill(r.slot, complete);
        ++killed;
    }
    return killed;
}

void TweenManager::KillAll(bool complete) {
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        const Root r = roots_[i];
        TweenData* d = Resolve(r.slot, r.generation);
        if (d && d->parent == NoParent) Kill(r.slot, complete);
    }
}

}  // namespace engine
