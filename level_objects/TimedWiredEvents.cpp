/*
 * Fires a row of callback lists against one running clock. BeginEvents resets the clock and the
 * index, and Update adds frame time and calls the next list once its summed delay has passed.
 * Start stops the sequence if either list is empty.
 */
#include "level_objects/TimedWiredEvents.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "level_objects/LevelObjectCars.h"

void TimedWiredEvents::Describe(engine::Fields<TimedWiredEvents>& f) {
    f("beginWhenEnabled", &TimedWiredEvents::beginWhenEnabled)("wiredEvents", &TimedWiredEvents::wiredEvents);
    f("secondsBetweenEvents", &TimedWiredEvents::secondsBetweenEvents);
    f.Method("BeginEvents", &TimedWiredEvents::BeginEvents);
}

void TimedWiredEvents::Start() {
    if (wiredEvents.empty() || secondsBetweenEvents.empty()) {
        LevelObjectCars::Refuse(gameObject(), "TimedWiredEvents", "wiredEvents and secondsBetweenEvents");
        started_ = false;
    }
}

void TimedWiredEvents::OnEnable() {
    if (beginWhenEnabled) BeginEvents();
}

void TimedWiredEvents::BeginEvents() {
    started_ = true;
    currentIndex_ = 0;
    elapsed_ = 0;
}

float TimedWiredEvents::CumulativeSecondsAtIndex(int k) const {
    float sum = 0;
    // With fewer delays than events, the surplus events share the full sum and fire on successive
    // frames.
    const int last = std::min(k, static_cast<int>(secondsBetweenEvents.size()) - 1);
    for (int i = 0; i <= last; ++i) sum += secondsBetweenEvents[static_cast<std::size_t>(i)];
    return sum;
}

void TimedWiredEvents::Update() {
    if (!started_) return;
    elapsed_ += engine::Time::DeltaTime();
    // Delays of 1, 2 and 0.5 make events due after 1, 3 and 3.5 seconds.
    if (currentIndex_ < static_cast<int>(wiredEvents.size()) && elapsed_ > CumulativeSecondsAtIndex(currentIndex_)) {
        // The index advances before the call, so a callback that runs BeginEvents keeps its reset
        // to 0.
        const int index = currentIndex_++;
        wiredEvents[static_cast<std::size_t>(index)].Invoke();
    }
}
