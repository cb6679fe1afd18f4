#pragma once

#include "engine/scene/Behaviour.h"

/// The menu and game music; sound comes with the audio layer. Only the
/// calls of the start-up flow exist so far.
class MusicController : public engine::Behaviour {
public:
    static MusicController* Instance;
    float volume = 1;
    void SetFullVolume() { volume = 1; }

protected:
    void Awake() override;
    void OnDestroy() override;
};
