/*
 * Builds a sequence's timeline by editing the tween data its handle resolves to. Append and Join
 * read a start time from that data and pass it to Place, while AppendCallback hands its time to
 * InsertCallback. Nothing is changed once the sequence has started or its handle no longer
 * resolves, yet every call still returns the sequence for chaining.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace engine {

Sequence& Sequence::Place(float at, Tween tween, bool moveEnd) {
    TweenData* d = Data();
    TweenManager* manager = Manager();
    if (!d || d->started || tween.manager_.Id() != manager_.Id() || !tween.Data()) return *this;
    if (!manager->Adopt(slot_, tween.slot_)) return *this;
    TweenData::Element element;
    element.at = at;
    element.child = tween.slot_;
    d->elements.push_back(std::move(element));
    // With the timeline at 2, appending a 1 second tween puts it at 2 and ends at 3. Joining a 1.5
    // second one also starts at 2 and stretches the end to 3.5.
    const float end = at + tween.Data()->FullDuration();
    d->duration = std::max(d->duration, end);
    if (moveEnd) d->lastAppendAt = at;
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    const TweenData* d = Data();
    return d ? Place(d->duration, tween, true) : *this;
}

Sequence& Sequence::Join(Tween tween) {
    const TweenData* d = Data();
    return d ? Place(d->lastAppendAt, tween, false) : *this;
}

Sequence& Sequence::Insert(float at, Tween tween) { return Place(std::max(at, 0.0f), tween, false); }

Sequence& Sequence::AppendInterval(float seconds) {
    TweenData* d = Data();
    if (d && !d->started) d->duration += std::max(seconds, 0.0f);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenData* d = Data();
    if (!d || d->started || seconds <= 0) return *this;
    // Starts, end and join point shift together, so a later Join still lines up with the last
    // appended tween.
    for (TweenData::Element& e : d->elements) e.at += seconds;
    d->duration += seconds;
    d->lastAppendAt += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    const TweenData* d = Data();
    return d ? InsertCallback(d->duration, std::move(callback)) : *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    TweenData* d = Data();
    if (!d || d->started || !callback) return *this;
    TweenData::Element element;
    element.at = std::max(at, 0.0f);
    element.callback = std::move(callback);
    d->duration = std::max(d->duration, element.at);
    d->elements.push_back(std::move(element));
    return *this;
}

}  // namespace engine
