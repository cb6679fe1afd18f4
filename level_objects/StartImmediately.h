#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Behaviour.h"

/// Starts the level's run at the end of its first frame, without a countdown or a first input.
class StartImmediately : public engine::Behaviour {
protected:
    void Start() override;

private:
    engine::Routine StartAtEndOfFrame();
};
