#pragma once

#include <memory>
#include <vector>

#include "core/AudioClipListSO.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
}

/// The background music: the menu track looping in the menus, the game
/// tracks shuffled while a level runs, and the music volume, which slow
/// motion raises. Muting is the sound controller's. The last one created
/// is the Instance.
class MusicController : public engine::Behaviour {
public:
    static void Describe(engine::Fields<MusicController>& f);

    static MusicController* Instance;

    engine::AssetRef<engine::AudioMixerGroup> MusicMixer;
    /// MusicMixer's mixer when it has none of its own (also loads the mixer asset).
    engine::AssetRef<engine::AudioMixer> audioMixer;
    engine::AssetRef<engine::AudioClip> MenuTrack;
    std::vector<engine::AssetRef<engine::AudioClip>> Tracks;
    /// Fills MenuTrack and Tracks when they are not set; tracks are decoded when first played.
    engine::AssetRef<AudioClipListSO> clipList;
    float GameVolume = 0.8f;

    engine::Ref<engine::AudioSource> source;
    /// The music playing is the menu's.
    bool wasMenu = false;
    /// No game music has played yet in this run of the application.
    bool isFirstStart = true;
    /// The volume last set, 0 to 1.
    float volume = 1;

    /// "musicVol" = -80 + 80 × volume01 dB, the volume clamped to [0, 1].
    void SetVolume(float volume01);
    void SetFullVolume() { SetVolume(1); }
    void SetGameVolume() { SetVolume(GameVolume); }
    void Mute() { SetVolume(0); }
    /// Nothing during the very first start of the game.
    void PlayMenuMusic(bool forcePlay);
    void PlayGameMusic() { ToggleMenuAndGameMusic(false, false); }
    void OnMainMenuSwitch() { PlayMenuMusic(false); }
    /// During a running level: full volume in slow motion (time scale below 0.9), else GameVolume.
    void OnTimeScaleChanged();
    /// Restarts the music only when the kind changes or when forced.
    void ToggleMenuAndGameMusic(bool isMenu, bool forcePlay);

    /// The game track to follow `previous` out of `trackCount`: uniform among
    /// the others, the only one again when there is one, -1 when there are none.
    static int NextShuffleTrack(int previous, int trackCount);

    engine::Routine PlayMenuMusicRoutine();
    engine::Routine ShufflePlayRoutine(int song);

protected:
    void Awake() override;
    void Start() override;
    /// Follows the main-menu hub's section switches and garage toggles while enabled.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::AudioMixer* Mixer() const;
    std::shared_ptr<engine::AudioClip> MenuClip();
    std::shared_ptr<engine::AudioClip> TrackClip(int song);
    static bool IsGameFirstStart();

    engine::Subscription menuSwitch_;
    engine::Subscription garageToggle_;
};
