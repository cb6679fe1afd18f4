#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/AudioClipListSO.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// Plays the game's non-positional effects from a pool of ten sources used
/// in turn, keeps the player's effect and music mute settings on the mixer,
/// and makes the sources of the other sound owners (engines, trains,
/// platforms). The first one created is the Instance.
class SoundController : public engine::Behaviour {
public:
    using ClipRef = engine::AssetRef<engine::AudioClip>;
    using Clip = std::shared_ptr<engine::AudioClip>;

    static constexpr int PoolSize = 10;
    static constexpr float MutedVolume = -80.0f;
    static constexpr std::string_view soundFxIsMutedOptionsKey = "soundFxIsMuted";
    static constexpr std::string_view musicIsMutedOptionsKey = "musicIsMuted";

    /// The ranges data may give its numbers (checked when a file is read).
    static constexpr engine::FieldLimit Limits[] = {
        {"NumberOfAudioSources", 0, 256},
    };
    static void Describe(engine::Fields<SoundController>& f);

    static SoundController* Instance;

    /// Kept for the authored scenes; the pool is always PoolSize.
    int NumberOfAudioSources = PoolSize;
    /// The mixer of MusicMixer; authored too, so that the mixer asset is loaded with the groups.
    engine::AssetRef<engine::AudioMixer> audioMixer;
    engine::AssetRef<engine::AudioMixerGroup> SfxMixer;
    engine::AssetRef<engine::AudioMixerGroup> MusicMixer;
    engine::AssetRef<engine::AudioMixerGroup> MasterMixer;
    engine::AssetRef<engine::AudioMixerGroup> EngineSoundMixer;
    /// Fills every clip field below that is not set, by field name, on creation.
    engine::AssetRef<AudioClipListSO> clipList;

    ClipRef UiButtonClickClip, UiButtonErrorClip, NotEnoughFundsClip, PurchaseSuccessClip, CoinsBeingCountedClip,
        TimeBeingCountedClip, CarStartClip, CarPartChangeClip, PaintJobSoundClip, PlatformSlamClip, ElectricityClip,
        CheckpointClip, FlameRingClip, carExplosionClip, ExplosionClip, BoxShatterClip, EndlessChallengeFailedClip,
        EndlessChallengePartCompletedClip, EndlessChallengeSetCompletedClip, EndlessExtraLifeUsedClip,
        SecretKeyFoundClip, ExpLevelUpClip, ExpSliderClip, CarUpgradedClip, ElectricDeath, LevelWonStinger,
        LevelLostStinger, DailyTaskRewardClaimed, WindBlowingClip, GemReceivedClip, CoinClip, PointGainClip,
        StarAppearsClip;
    std::vector<ClipRef> CrashSounds;
    /// [0] the ordinary beep, [1] the final one.
    std::vector<ClipRef> CountdownClips;

    std::vector<engine::Ref<engine::AudioSource>> sfxSources;
    int audioSourceIndex = 0;
    float lastRewardTime = 0, lastGemTime = 0, lastCoinTime = 0, lastPointGainTime = 0, lastStarTime = 0;
    float lastRewardPitch = 0, lastGemPitch = 0, lastCoinPitch = 0, lastPointGainPitch = 0, lastStarPitch = 0;
    int windIndex = 0;

    void PlayGeneralButtonClickSound() { PlayRandomPitch(UiButtonClickClip); }
    void PlayButtonErrorSound() { PlayRandomPitch(UiButtonErrorClip); }
    void PlayNotEnoughFundsSound() { PlayRandomPitch(NotEnoughFundsClip); }
    void PlayPurchaseSuccessSound() { PlayRandomPitch(PurchaseSuccessClip); }
    void PlayCoinsBeingCountedSound() { PlayRandomPitch(CoinsBeingCountedClip); }
    void PlayTimeBeingCountedSound() { PlayRandomPitch(TimeBeingCountedClip); }
    void PlayCarStartSound() { PlayRandomPitch(CarStartClip); }
    void PlayCarPartChangeSound() { PlayRandomPitch(CarPartChangeClip); }
    void PlayPaintJobChangeSound() { PlayRandomPitch(PaintJobSoundClip); }
    void PlayPlatformSlamSound() { PlayRandomPitch(PlatformSlamClip); }
    void PlayElectricitySound() { PlayRandomPitch(ElectricityClip); }
    void PlayCheckpointSound() { PlayRandomPitch(CheckpointClip); }
    void PlayFlameRingSound() { PlayRandomPitch(FlameRingClip); }
    void PlayCarExplosionSound() { PlayRandomPitch(carExplosionClip); }
    void PlayExplosionSound() { PlayRandomPitch(ExplosionClip); }
    void PlayBoxShatterSound() { PlayRandomPitch(BoxShatterClip, 0.2f); }
    /// Nothing plays (and the pool does not advance) when index is outside CrashSounds.
    void PlayCrashSound(int index);
    void PlayEndlessChallengeFailedSound() { PlayRandomPitch(EndlessChallengeFailedClip); }
    void PlayEndlessChallengePartCompletedSound() { PlayRandomPitch(EndlessChallengePartCompletedClip); }
    void PlayEndlessChallengeSetCompletedSound() { PlayRandomPitch(EndlessChallengeSetCompletedClip); }
    void PlayExtraLifeUsedSound() { PlayRandomPitch(EndlessExtraLifeUsedClip); }
    void PlaySecretKeyFoundSound() { PlayRandomPitch(SecretKeyFoundClip); }
    void PlayExperienceLevelUpSound() { PlayNarrowPitch(ExpLevelUpClip); }
    void PlayExperienceSliderSound() { PlayNarrowPitch(ExpSliderClip); }
    void PlayCarUpgradedSound() { PlayNarrowPitch(CarUpgradedClip); }
    void PlayElectricDeathSound() { PlayOneSfxClip(ElectricDeath, 1, 1); }
    void PlayLevelWonSound() { PlayOneSfxClip(LevelWonStinger, 1, 1); }
    void PlayLevelFailedSound() { PlayOneSfxClip(LevelLostStinger, 1, 1); }
    void PlaySeasonRewardClaimedSound() { PlayOneSfxClip(DailyTaskRewardClaimed, 1, 1); }
    void PlayCountdownBeep(bool isFinalBeep);
    /// Remembers the slot it uses, for StopWindBlowingSound.
    void PlayWindBlowingSound();
    /// Stops the slot of the last wind sound, whatever plays there now.
    void StopWindBlowingSound();
    void PlayRewardClaimSound();
    void PlayGemRecievedSound();
    /// resetPitch forgets the time of the last coin first.
    void PlayCoinSound(bool resetPitch = false);
    void PlayPointGainSound();
    void PlayStarAppearsSound();

    /// Plays `clip` once on the next pool slot at that pitch and volume (set on the slot's source).
    void PlayOneSfxClip(const Clip& clip, float pitch, float volume);
    void PlayOneSfxClip(const ClipRef& clip, float pitch, float volume) {
        PlayOneSfxClip(clip.Shared(), pitch, volume);
    }
    /// Pitch drawn from [1 - amount, 1 + amount].
    void PlayOneSfxClipWithRandomPitch(const ClipRef& clip, float randomizePitchAmount, float volume);
    /// One step up from the last pitch while the last sound is less than maxTime
    /// of game time old, else startPitch; updates lastTime and lastPitch.
    void PlayOneSfxClipWithRisingPitch(const ClipRef& clip, float& lastTime, float& lastPitch, float startPitch,
                                       float pitchStep, float maxTime);

    /// A new source on `parent` (own object when null), routed to SfxMixer, not playing;
    /// 3D sources fade linearly to silence at 500.
    engine::AudioSource* CreateAudioSource(engine::GameObject* parent, const Clip& clip, bool isLooping,
                                           bool is3dSound);
    void SetAudioMixerGroupAsEngineSound(engine::AudioSource* source);
    void SetEngineMixerGroupPitch(float pitch);
    void MuteSoundFx(bool isMuted);
    void MuteMusic(bool isMuted);
    void UnMuteMasterVolume();
    void MuteAllAudio(bool) {}

    static bool GetSoundFxIsMutedFromOptions();
    static bool GetMusicIsMutedFromOptions();
    static void SetSoundFxIsMutedFromOptions(bool isMuted);
    static void SetMusicIsMutedFromOptions(bool isMuted);

    /// The mixer the parameters are set on (MusicMixer's, else the authored one).
    engine::AudioMixer* Mixer() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void BindClips();
    void PlayRandomPitch(const ClipRef& clip, float volume = 1.0f);
    void PlayNarrowPitch(const ClipRef& clip);
    engine::AudioMixer* MasterMixerOwner() const;
};
