#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioSource;
template <class T>
class Fields;
}  // namespace engine

/// A train's running sounds and its horn: the horn sounds at the train's
/// first frame and then every HornFrequencyMin to HornFrequencyMax seconds.
class TrainSoundController : public engine::Behaviour {
public:
    static constexpr engine::FieldLimit Limits[] = {
        {"HornFrequencyMin", 0.01, 1e5}, {"HornFrequencyMax", 0.01, 1e5}, {"HornMaxDistance", 0, 1e5}};
    static void Describe(engine::Fields<TrainSoundController>& f);

    float HornFrequencyMin = 5;
    float HornFrequencyMax = 15;
    float HornMaxDistance = 300;
    engine::AssetRef<engine::AudioClip> HornClip;
    std::vector<engine::Ref<engine::AudioSource>> TrainSources;

    /// Plays or stops every source on the train's object and below it, then every running sound.
    void SetTrainSoundEnabled(bool enabled);
    void PlayHorn();

    int HornsPlayed() const { return hornsPlayed_; }
    bool Initialised() const { return initialised_; }

protected:
    void OnEnable() override;
    void Start() override;

private:
    void Initialise();
    engine::Routine HornRoutine();

    engine::Ref<engine::AudioSource> horn_;
    /// The sources on the train's object and below it, found once the horn is made (finding them allocates).
    std::vector<engine::Ref<engine::AudioSource>> ownSources_;
    bool initialised_ = false;
    int hornsPlayed_ = 0;
};
