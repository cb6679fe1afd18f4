/*
 * Turns requests for effects into one-shot plays on a ring of sources, and keeps the mute settings
 * in step between the mixer and the stored options. The play methods differ only in how they
 * choose clip, pitch and volume; they all come down to PlayOneSfxClip, which uses the slot at
 * audioSourceIndex and then moves the index on. Awake has to run first: it fills the clip fields
 * and builds the pool, and until then play calls return without effect. Two tables of names and
 * member pointers serve both the data description and the filling of clips from clipList.
 */
#include "core/SoundController.h"

#include <exception>
#include <stdexcept>

#include "core/MyLog.h"
#include "core/MyUtils.h"
#include "core/OptionsHelper.h"
#include "engine/io/PreferencesStore.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

// Null until the first Awake and again once the holder is destroyed, so code that reads it has to
// allow for null.
SoundController* SoundController::Instance = nullptr;

namespace {

// Pairs a field's data name with its member pointer, so that loops can reach the field on
// whichever controller they are given.
struct SingleClip {
    const char* name;
    SoundController::ClipRef SoundController::*member;
};
struct ClipArray {
    const char* name;
    std::vector<SoundController::ClipRef> SoundController::*member;
};

using S = SoundController;
// Describe and BindClips both walk this table. A new clip field needs a row here, or it is neither
// described to the data reader nor filled from clipList; the string is also its key in that list.
constexpr SingleClip kClips[] = {
    {"UiButtonClickClip", &S::UiButtonClickClip},
    {"UiButtonErrorClip", &S::UiButtonErrorClip},
    {"NotEnoughFundsClip", &S::NotEnoughFundsClip},
    {"PurchaseSuccessClip", &S::PurchaseSuccessClip},
    {"CoinsBeingCountedClip", &S::CoinsBeingCountedClip},
    {"TimeBeingCountedClip", &S::TimeBeingCountedClip},
    {"CarStartClip", &S::CarStartClip},
    {"CarPartChangeClip", &S::CarPartChangeClip},
    {"PaintJobSoundClip", &S::PaintJobSoundClip},
    {"PlatformSlamClip", &S::PlatformSlamClip},
    {"ElectricityClip", &S::ElectricityClip},
    {"CheckpointClip", &S::CheckpointClip},
    {"FlameRingClip", &S::FlameRingClip},
    {"carExplosionClip", &S::carExplosionClip},
    {"ExplosionClip", &S::ExplosionClip},
    {"BoxShatterClip", &S::BoxShatterClip},
    {"EndlessChallengeFailedClip", &S::EndlessChallengeFailedClip},
    {"EndlessChallengePartCompletedClip", &S::EndlessChallengePartCompletedClip},
    {"EndlessChallengeSetCompletedClip", &S::EndlessChallengeSetCompletedClip},
    {"EndlessExtraLifeUsedClip", &S::EndlessExtraLifeUsedClip},
    {"SecretKeyFoundClip", &S::SecretKeyFoundClip},
    {"ExpLevelUpClip", &S::ExpLevelUpClip},
    {"ExpSliderClip", &S::ExpSliderClip},
    {"CarUpgradedClip", &S::CarUpgradedClip},
    {"ElectricDeath", &S::ElectricDeath},
    {"LevelWonStinger", &S::LevelWonStinger},
    {"LevelLostStinger", &S::LevelLostStinger},
    {"DailyTaskRewardClaimed", &S::DailyTaskRewardClaimed},
    {"WindBlowingClip", &S::WindBlowingClip},
    {"GemReceivedClip", &S::GemReceivedClip},
    {"CoinClip", &S::CoinClip},
    {"PointGainClip", &S::PointGainClip},
    {"StarAppearsClip", &S::StarAppearsClip},
};
constexpr ClipArray kClipArrays[] = {
    {"CrashSounds", &S::CrashSounds},
    {"CountdownClips", &S::CountdownClips},
};

// Added to the pitch for each sound that follows the last within the window: coins at game times
// 10, 10.5 and 11.2 play at 1, 1.05 and 1.1, and one at 12.3 is past 11.2 + 1 and starts at 1
// again.
constexpr float kRisingStep = 0.05f;
constexpr float kRisingWindow = 1.0f;
// Stars climb faster and wait longer: three of them, each less than 2 after the one before, play
// at 1, 1.15 and 1.3.
constexpr float kStarStep = 0.15f;
constexpr float kStarWindow = 2.0f;
constexpr float k3dMaxDistance = 500.0f;

}  // namespace

void SoundController::Describe(engine::Fields<SoundController>& f) {
    f("NumberOfAudioSources", &SoundController::NumberOfAudioSources);
    f("audioMixer", &SoundController::audioMixer);
    f("SfxMixer", &SoundController::SfxMixer);
    f("MusicMixer", &SoundController::MusicMixer);
    f("MasterMixer", &SoundController::MasterMixer);
    f("EngineSoundMixer", &SoundController::EngineSoundMixer);
    f("clipList", &SoundController::clipList);
    // Taking the names from the tables keeps them identical to the keys BindClips looks up.
    for (const SingleClip& c : kClips) f(c.name, c.member);
    for (const ClipArray& c : kClipArrays) f(c.name, c.member);
    f.Method("PlayGeneralButtonClickSound", &SoundController::PlayGeneralButtonClickSound);
    f.Method("PlayButtonErrorSound", &SoundController::PlayButtonErrorSound);
    f.Method("PlayPlatformSlamSound", &SoundController::PlayPlatformSlamSound);
    f.Method("PlayElectricitySound", &SoundController::PlayElectricitySound);
    f.Method("PlayCarStartSound", &SoundController::PlayCarStartSound);
}

// A second controller leaves Instance alone but still builds a pool of its own. The sources are
// made without a clip because PlayOneShot is handed one for each play.
void SoundController::Awake() {
    if (!Instance) Instance = this;
    BindClips();
    sfxSources.clear();
    for (int i = 0; i < PoolSize; ++i) sfxSources.emplace_back(CreateAudioSource(nullptr, nullptr, false, false));
    // Puts the stored choices on the mixer. Both calls also write the choice back and save the
    // preferences, so creation touches the store.
    MuteMusic(GetMusicIsMutedFromOptions());
    MuteSoundFx(GetSoundFxIsMutedFromOptions());
}

// The check keeps a spare controller from clearing the pointer to the one in use.
void SoundController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SoundController::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) UnMuteMasterVolume();
}

// Clips set in the data win over the list, and a name the list lacks leaves its field empty.
void SoundController::BindClips() {
    AudioClipListSO* list = clipList.Get();
    if (!list) return;
    for (const SingleClip& c : kClips) {
        ClipRef& field = this->*c.member;
        if (!field && list->Count(c.name) > 0) field.Set(list->Get(c.name));
    }
    for (const ClipArray& c : kClipArrays) {
        std::vector<ClipRef>& field = this->*c.member;
        // An array is filled as a whole or not at all: with one crash sound authored and five in
        // the list, it stays at one.
        if (!field.empty()) continue;
        for (std::size_t i = 0; i < list->Count(c.name); ++i) field.emplace_back(list->Get(c.name, i));
    }
}

// The result can be null when neither the group nor the authored field yields a mixer, so callers
// test it.
engine::AudioMixer* SoundController::Mixer() const {
    if (MusicMixer && MusicMixer->audioMixer()) return MusicMixer->audioMixer();
    return audioMixer.Get();
}

engine::AudioMixer* SoundController::MasterMixerOwner() const {
    if (MasterMixer && MasterMixer->audioMixer()) return MasterMixer->audioMixer();
    return Mixer();
}

void SoundController::PlayOneSfxClip(const Clip& clip, float pitch, float volume) {
    if (sfxSources.empty() || audioSourceIndex < 0 || audioSourceIndex >= static_cast<int>(sfxSources.size())) return;
    try {
        engine::AudioSource* source = sfxSources[static_cast<std::size_t>(audioSourceIndex)].Get();
        // Thrown only to reach the handler below, which treats a lost source like an engine
        // failure.
        if (!source) throw std::runtime_error("pool source is gone");
        source->pitch = pitch;
        source->volume = volume;
        source->PlayOneShot(clip);
    } catch (const std::exception&) {
        // A sound is never worth stopping the caller for.
        Pellawin::MyUtils::Debug_PauseEditor();
    }
    // Runs after a failure too, so a lost source costs one sound and the next call tries another
    // slot. Slot 9 is followed by 0.
    audioSourceIndex = audioSourceIndex == PoolSize - 1 ? 0 : audioSourceIndex + 1;
}

void SoundController::PlayOneSfxClipWithRandomPitch(const ClipRef& clip, float randomizePitchAmount, float volume) {
    PlayOneSfxClip(clip, engine::Random::Range(1.0f - randomizePitchAmount, 1.0f + randomizePitchAmount), volume);
}

void SoundController::PlayRandomPitch(const ClipRef& clip, float volume) {
    PlayOneSfxClip(clip, engine::Random::Range(0.8f, 1.2f), volume);
}

void SoundController::PlayNarrowPitch(const ClipRef& clip) {
    PlayOneSfxClip(clip, engine::Random::Range(0.95f, 1.05f), 1);
}

// Time and pitch belong to the caller, one pair for each kind of sound, so gems and coins climb
// independently. Both are updated before the play, so the run goes on even if the pool cannot play
// the clip.
void SoundController::PlayOneSfxClipWithRisingPitch(const ClipRef& clip, float& lastTime, float& lastPitch,
                                                    float startPitch, float pitchStep, float maxTime) {
    const float now = static_cast<float>(engine::Time::GameTime());
    // No earlier sound (pitch 0) starts the run even within the first window of game time.
    const float pitch = lastPitch > 0.0f && now < lastTime + maxTime ? lastPitch + pitchStep : startPitch;
    lastTime = now;
    lastPitch = pitch;
    PlayOneSfxClip(clip, pitch, 1);
}

void SoundController::PlayCrashSound(int index) {
    if (index < 0 || index >= static_cast<int>(CrashSounds.size())) return;
    PlayRandomPitch(CrashSounds[static_cast<std::size_t>(index)]);
}

// A missing clip is passed on as null and still uses up a pool turn, unlike a bad index in
// PlayCrashSound.
void SoundController::PlayCountdownBeep(bool isFinalBeep) {
    const std::size_t index = isFinalBeep ? 1 : 0;
    PlayOneSfxClip(index < CountdownClips.size() ? CountdownClips[index].Shared() : nullptr, 1, 1);
}

void SoundController::PlayWindBlowingSound() {
    // Must be read before the play, which moves the index on: a wind sound on slot 3 leaves
    // audioSourceIndex at 4.
    windIndex = audioSourceIndex;
    PlayOneSfxClip(WindBlowingClip, 1, 1);
}

void SoundController::StopWindBlowingSound() {
    if (windIndex < 0 || windIndex >= static_cast<int>(sfxSources.size())) return;
    if (engine::AudioSource* source = sfxSources[static_cast<std::size_t>(windIndex)].Get()) source->Stop();
}

void SoundController::PlayRewardClaimSound() {
    PlayOneSfxClipWithRisingPitch(PurchaseSuccessClip, lastRewardTime, lastRewardPitch, 1, kRisingStep, kRisingWindow);
}

void SoundController::PlayGemRecievedSound() {
    PlayOneSfxClipWithRisingPitch(GemReceivedClip, lastGemTime, lastGemPitch, 1, kRisingStep, kRisingWindow);
}

void SoundController::PlayCoinSound(bool resetPitch) {
    if (resetPitch) lastCoinTime = 0;
    PlayOneSfxClipWithRisingPitch(CoinClip, lastCoinTime, lastCoinPitch, 1, kRisingStep, kRisingWindow);
}

void SoundController::PlayPointGainSound() {
    PlayOneSfxClipWithRisingPitch(PointGainClip, lastPointGainTime, lastPointGainPitch, 1, kRisingStep, kRisingWindow);
}

void SoundController::PlayStarAppearsSound() {
    PlayOneSfxClipWithRisingPitch(StarAppearsClip, lastStarTime, lastStarPitch, 1, kStarStep, kStarWindow);
}

// Also used by Awake for the pool, so a change to these settings reaches the pooled effects as
// well as the sources made for other owners.
engine::AudioSource* SoundController::CreateAudioSource(engine::GameObject* parent, const Clip& clip, bool isLooping,
                                                        bool is3dSound) {
    engine::GameObject* owner = parent ? parent : &gameObject();
    auto* source = owner->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->outputAudioMixerGroup = SfxMixer;
    source->clip.Set(clip);
    source->loop = isLooping;
    if (is3dSound) {
        source->spatialBlend = 1.0f;
        source->maxDistance = k3dMaxDistance;
    }
    return source;
}

void SoundController::SetAudioMixerGroupAsEngineSound(engine::AudioSource* source) {
    if (source) source->outputAudioMixerGroup = EngineSoundMixer;
}

void SoundController::SetEngineMixerGroupPitch(float pitch) {
    if (engine::AudioMixer* mixer = MasterMixerOwner()) mixer->SetFloat("EnginePitch", pitch);
}

// The choice is stored even when there is no mixer to set, so it is kept for the next Awake.
void SoundController::MuteSoundFx(bool isMuted) {
    if (engine::AudioMixer* mixer = Mixer()) mixer->SetFloat("SoundFxMuteVolume", isMuted ? MutedVolume : 0.0f);
    SetSoundFxIsMutedFromOptions(isMuted);
}

void SoundController::MuteMusic(bool isMuted) {
    if (engine::AudioMixer* mixer = Mixer()) mixer->SetFloat("MusicMuteVolume", isMuted ? MutedVolume : 0.0f);
    SetMusicIsMutedFromOptions(isMuted);
}

void SoundController::UnMuteMasterVolume() {
    if (engine::AudioMixer* mixer = MasterMixerOwner()) mixer->SetFloat("mainVol", 0.0f);
}

// Only 1 counts as muted, which is the value the setter writes; any other number reads as not
// muted.
bool SoundController::GetSoundFxIsMutedFromOptions() { return OptionsHelper::GetInt(soundFxIsMutedOptionsKey, 0) == 1; }

bool SoundController::GetMusicIsMutedFromOptions() { return OptionsHelper::GetInt(musicIsMutedOptionsKey, 0) == 1; }

void SoundController::SetSoundFxIsMutedFromOptions(bool isMuted) {
    OptionsHelper::SetInt(soundFxIsMutedOptionsKey, isMuted ? 1 : 0);
    // Saves at once, so each mute call costs a write of the preferences and the caller need not
    // save.
    engine::PreferencesStore::Current().Save();
}

void SoundController::SetMusicIsMutedFromOptions(bool isMuted) {
    OptionsHelper::SetInt(musicIsMutedOptionsKey, isMuted ? 1 : 0);
    engine::PreferencesStore::Current().Save();
}
