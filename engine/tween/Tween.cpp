/*
 * Each call resolves the handle to its tween data afresh, then reads or writes that data in place.
 * Kill, Complete and Restart go on to the manager by slot instead. When the data does not resolve,
 * setters and actions do nothing and queries return false or 0.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

namespace engine {

Tween::Tween(TweenManager* manager, std::uint32_t slot, std::uint32_t generation)
    : manager_(manager), slot_(slot), generation_(generation) {}

// The handle is bound to its world, so one kept past that world reaches no other world's tweens.
TweenManager* Tween::Manager() const { return manager_.Get(); }

TweenData* Tween::Data() const {
    TweenManager* manager = Manager();
    return manager ? manager->Resolve(slot_, generation_) : nullptr;
}

bool Tween::IsPlaying() const {
    const TweenData* d = Data();
    // The playing flag alone is not enough: Play can set it on a completed tween.
    return d && d->playing && !d->completed;
}

bool Tween::IsComplete() const {
    const TweenData* d = Data();
    return d && d->completed;
}

float Tween::Elapsed() const {
    const TweenData* d = Data();
    return d ? d->time : 0.0f;
}

float Tween::Duration(bool includeLoops) const {
    const TweenData* d = Data();
    if (!d) return 0.0f;
    if (!includeLoops) return d->duration;
    // Infinite loops have no total, so -1 is returned before FullDuration is asked; 0 means the
    // handle is inert.
    return d->loops < 0 ? -1.0f : d->FullDuration();
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenData* d = Data()) {
        d->ease = ease;
        // The last SetEase call wins; a curve set earlier stays stored but unused.
        d->useCurve = false;
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenData* d = Data()) {
        d->curve = curve;
        d->useCurve = true;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenData* d = Data()) d->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenData* d = Data()) {
        // -5 becomes -1, 0 becomes 1 and 3 stays 3, so a negative count has one form and a tween
        // has at least one pass.
        d->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        d->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (TweenData* d = Data()) d->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenData* d = Data()) d->relative = relative;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    // Only the id is kept, so the tween does not hold the object alive. Null stores a default id,
    // which drops an earlier link.
    if (TweenData* d = Data()) d->target.SetId(target ? target->Id() : ObjectId{});
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenData* d = Data()) d->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    // One callback is held per event: setting another replaces it, and an empty function clears
    // it. The other callback setters work the same way.
    if (TweenData* d = Data()) d->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenData* d = Data()) d->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (TweenData* d = Data()) d->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenData* d = Data()) d->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenData* d = Data()) d->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    // The manager gets the slot without the generation, so this check is what stops an outdated
    // handle from acting on whatever holds the slot now. It also guarantees that the manager is
    // there.
    if (Data()) Manager()->Kill(slot_, complete);
}

void Tween::Complete() {
    if (Data()) Manager()->Complete(slot_);
}

void Tween::Pause() {
    if (TweenData* d = Data()) d->playing = false;
}

void Tween::Play() {
    // This leaves completed and the elapsed time alone, so it resumes a paused tween but does not
    // replay a finished one; Restart is for that.
    if (TweenData* d = Data()) d->playing = true;
}

void Tween::Restart() {
    if (Data()) Manager()->Restart(slot_);
}

}  // namespace engine
