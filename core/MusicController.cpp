/*
 * Drives one audio source with two routines, one looping the menu clip and one shuffling the game
 * clips; each starts itself anew when its clip has run out. Hub events ask for the menu music and
 * the level-loaded event for the game music, and both go through ToggleMenuAndGameMusic, which
 * stops the running routine before it starts the next. Time-scale changes touch only the volume.
 * Awake has to come first, because it makes the source, without which both routines end at once.
 */
#include "core/MusicController.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/ILevelRun.h"
#include "core/LocalDataManager.h"
#include "core/MainMenuHub.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

MusicController* MusicController::Instance = nullptr;

void MusicController::Describe(engine::Fields<MusicController>& f) {
    f("MusicMixer", &MusicController::MusicMixer);
    f("audioMixer", &MusicController::audioMixer);
    f("MenuTrack", &MusicController::MenuTrack);
    f("Tracks", &MusicController::Tracks);
    f("clipList", &MusicController::clipList);
    f("GameVolume", &MusicController::GameVolume);
    f.Method("SetFullVolume", &MusicController::SetFullVolume);
    f.Method("SetGameVolume", &MusicController::SetGameVolume);
    f.Method("PlayGameMusic", &MusicController::PlayGameMusic);
    f.Method("OnMainMenuSwitch", &MusicController::OnMainMenuSwitch);
}

void MusicController::Awake() {
    Instance = this;
    // One empty slot for each listed track: the shuffle needs the count, while TrackClip fills a
    // slot when it is asked for.
    if (Tracks.empty() && clipList) Tracks.resize(clipList->Count("Tracks"));
    auto* made = gameObject().AddComponent<engine::AudioSource>();
    made->playOnAwake = false;
    made->loop = false;
    made->outputAudioMixerGroup = MusicMixer;
    source = made;
}

void MusicController::Start() {
    SetVolume(1);
    if (IsGameFirstStart()) {
        // Forced, because wasMenu is still false and an unforced request for game music would
        // return without starting any.
        ToggleMenuAndGameMusic(false, true);
    } else {
        PlayMenuMusic(true);
    }
    if (GameManager::Instance) Listen(GameManager::Instance->OnTimeScaleChanged, [this] { OnTimeScaleChanged(); });
    if (ILevelRun::Instance) Listen(ILevelRun::Instance->LevelLoadedEvent(), [this] { PlayGameMusic(); });
}

void MusicController::OnEnable() {
    // Both events share one unforced handler, so moving between sections leaves a running menu
    // track alone, while coming back from game music switches to it.
    menuSwitch_ = MainMenuHub::MainMenuSwitchAction.Add([this] { OnMainMenuSwitch(); });
    garageToggle_ = MainMenuHub::GarageToggleAction.Add([this] { OnMainMenuSwitch(); });
}

void MusicController::OnDisable() {
    // The hub's events are static and the callbacks hold this object, so they must not stay
    // registered past its end.
    menuSwitch_.Reset();
    garageToggle_.Reset();
}

void MusicController::OnDestroy() {
    // A controller created later may already have taken over Instance, and that pointer must
    // survive the end of this one.
    if (Instance == this) Instance = nullptr;
}

bool MusicController::IsGameFirstStart() {
    // Without a data manager the start counts as a later one, so menu music is allowed.
    return LocalDataManager::Instance && LocalDataManager::Instance->IsFirstStart();
}

engine::AudioMixer* MusicController::Mixer() const {
    // The mixer of the group the source plays through comes first, as its parameter is the one
    // that affects this music.
    if (MusicMixer && MusicMixer->audioMixer()) return MusicMixer->audioMixer();
    return audioMixer.Get();
}

void MusicController::SetVolume(float volume01) {
    // The clamped value is kept even when there is no mixer to receive it. The default GameVolume
    // of 0.8 gives -80 + 64 = -16 dB, and 0 gives -80 dB.
    volume = std::clamp(volume01, 0.0f, 1.0f);
    if (engine::AudioMixer* mixer = Mixer()) mixer->SetFloat("musicVol", -80.0f + 80.0f * volume);
}

void MusicController::PlayMenuMusic(bool forcePlay) {
    // On the first start the request is dropped before wasMenu changes, so the game music begun in
    // Start plays on.
    if (!IsGameFirstStart()) ToggleMenuAndGameMusic(true, forcePlay);
}

void MusicController::OnTimeScaleChanged() {
    const ILevelRun* level = ILevelRun::Instance;
    // Outside a running level the volume stays as last set.
    if (!level || level->GetGameState() != GameState::Running) return;
    SetVolume(engine::Time::TimeScale() < 0.9f ? 1.0f : GameVolume);
}

void MusicController::ToggleMenuAndGameMusic(bool isMenu, bool forcePlay) {
    // wasMenu holds the kind last requested, whether or not a clip was found for it, so repeating
    // a request that stayed silent needs forcePlay.
    if (isMenu == wasMenu && !forcePlay) return;
    wasMenu = isMenu;
    // A routine left waiting would wake at the end of its old clip, stop the source and start its
    // own kind of music over the new one.
    StopAllRoutines();
    StartRoutine(isMenu ? PlayMenuMusicRoutine() : ShufflePlayRoutine(-1));
}

int MusicController::NextShuffleTrack(int previous, int trackCount) {
    if (trackCount <= 0) return -1;
    if (trackCount == 1) return 0;
    // A previous index outside the list excludes nothing, so every track may be drawn.
    if (previous < 0 || previous >= trackCount) return engine::Random::Range(0, trackCount);
    // Uniform over the other tracks in one draw: never the same twice, never a loop of redraws.
    const int draw = engine::Random::Range(0, trackCount - 1);
    // With five tracks and previous 2, the draw is 0 to 3: 0 and 1 stand, 2 and 3 become 3 and 4.
    return draw >= previous ? draw + 1 : draw;
}

std::shared_ptr<engine::AudioClip> MusicController::MenuClip() {
    // A track set directly wins over the list. The clip from the list is stored in MenuTrack, so
    // the next loop finds it there.
    if (!MenuTrack && clipList && clipList->Count("MenuTrack") > 0) MenuTrack.Set(clipList->Get("MenuTrack"));
    return MenuTrack.Shared();
}

std::shared_ptr<engine::AudioClip> MusicController::TrackClip(int song) {
    if (song < 0 || song >= static_cast<int>(Tracks.size())) return nullptr;
    engine::AssetRef<engine::AudioClip>& track = Tracks[static_cast<std::size_t>(song)];
    // Tracks may be longer than the list; an unset slot beyond the list's end stays unset.
    if (!track && clipList && static_cast<std::size_t>(song) < clipList->Count("Tracks")) {
        track.Set(clipList->Get("Tracks", static_cast<std::size_t>(song)));
    }
    return track.Shared();
}

engine::Routine MusicController::PlayMenuMusicRoutine() {
    engine::AudioSource* player = source.Get();
    if (!player) co_return;
    player->Stop();
    std::shared_ptr<engine::AudioClip> clip = MenuClip();
    // A clip without length would also leave nothing to wait for, and the routine would restart
    // itself over and over.
    if (!clip || clip->length() <= 0.0f) co_return;  // no menu music authored
    player->clip.Set(clip);
    player->Play();
    // Real time, so that slow motion or a pause does not shift the moment the next round starts.
    co_await engine::WaitForSecondsRealtime{clip->length()};
    // Looked up again, since the source may have gone during the wait.
    if (engine::AudioSource* again = source.Get()) again->Stop();
    StartRoutine(PlayMenuMusicRoutine());
}

engine::Routine MusicController::ShufflePlayRoutine(int song) {
    engine::AudioSource* player = source.Get();
    if (!player) co_return;
    const int count = static_cast<int>(Tracks.size());
    std::shared_ptr<engine::AudioClip> clip;
    if (count > 0) {
        // -1 asks for an opening track: the first in the list for the first game music of this
        // run, a random one later.
        if (song == -1) song = isFirstStart ? 0 : engine::Random::Range(0, count);
        // Keeps an index passed in from outside within the list, and makes song the index really
        // played.
        song = std::clamp(song, 0, count - 1);
        isFirstStart = false;
        clip = TrackClip(song);
        // The other tracks are read with this one (a few small files), not when it ends in a running level.
        for (int other = 0; other < count; ++other) TrackClip(other);
    }
    if (!clip || clip->length() <= 0.0f) {
        player->Stop();  // no game music authored: silence rather than the menu track in a level
        co_return;
    }
    player->clip.Set(clip);
    player->Play();
    co_await engine::WaitForSecondsRealtime{clip->length()};
    if (engine::AudioSource* again = source.Get()) again->Stop();
    // Passing the index just played lets the draw leave it out. The wait above keeps this routine
    // alive for one track only.
    StartRoutine(ShufflePlayRoutine(NextShuffleTrack(song, count)));
}
