#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// The decision after an event race ends behind a checkpoint: give up (a
/// loss, then the finish dialog) or revive there for a rewarded video.
class EventCheckpointUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EventCheckpointUI>& f);

    void Btn_GiveUp();
    void Btn_Revive();
    void Close();

protected:
    void Start() override;
};
