#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class Fields;

/// The scene's handle on pointer routing. The routing itself runs for every
/// world (UiSystem); an event system in a scene sets its drag threshold.
class EventSystem final : public Behaviour {
public:
    static void Describe(Fields<EventSystem>& f);
    int pixelDragThreshold = 10;

private:
    void OnEnable() override;
};

}  // namespace engine
