#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/CallbackList.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// Calls its wired lists one by one, each at the sum of the delays up to it,
/// at most one a frame; it starts when enabled (unless told not to) or on BeginEvents.
class TimedWiredEvents : public engine::Behaviour {
public:
    static void Describe(engine::Fields<TimedWiredEvents>& f);

    bool beginWhenEnabled = true;
    std::vector<engine::CallbackList> wiredEvents;
    std::vector<float> secondsBetweenEvents;

    void BeginEvents();
    /// The delays 0 .. k added up, over the entries that exist.
    float CumulativeSecondsAtIndex(int k) const;
    int CurrentIndex() const { return currentIndex_; }
    bool Started() const { return started_; }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    bool started_ = false;
    int currentIndex_ = 0;
    float elapsed_ = 0;
};
