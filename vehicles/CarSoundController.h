#pragma once

#include <vector>

#include "core/AudioClipListSO.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "vehicles/GroundMaterial.h"

namespace engine {
template <class T>
class Fields;
}
class CarController;

/// The engine, skid, rolling, landing and crash sounds of one car in a level.
/// The engine is simulated rather than read from the physics: the rpm climbs
/// while the car revs, shifts up a gear at the top, falls back to idle off
/// the gas, and sets the pitch of the acceleration sound. The player's car is
/// heard everywhere; computer cars fade out with distance.
class CarSoundController final : public engine::Behaviour {
public:
    using ClipRef = engine::AssetRef<engine::AudioClip>;

    static void Describe(engine::Fields<CarSoundController>& f);

    static constexpr float IdleRPM = 900;
    static constexpr float TopRPM = 8000;

    ClipRef AccelerationClip, IdleClip, SkidClip, ReleaseGasClip, MaxRPMClip, JumpLandedClip, CircleClip;
    std::vector<ClipRef> CrashClips;
    /// By ground material: Default, Wood, Gravel.
    std::vector<ClipRef> RollingWheelsClips;
    /// Fills the clip fields left unset, by field name; the voice first, then the shared list.
    engine::AssetRef<AudioClipListSO> engineVoice;
    engine::AssetRef<AudioClipListSO> clipList;

    bool UseRevLimiter = false;
    float AiMaxDistance = 50;
    float carEngineSoundMixerPitch = 1;
    float RollingMinPitch = 0.9f, RollingMaxPitch = 1.1f;
    float RollingMinVolume = 0, RollingMaxVolume = 1;
    float JumpLandedMinVolume = 0.5f, JumpLandedMaxVolume = 1;
    /// Rpm per second gained in first gear on the ground.
    float RpmAccelerationSpeed = 14000;
    /// Rpm per second lost off the gas.
    float RpmDecelerationSpeed = 20000;
    /// Where in IdleRPM..TopRPM the rpm lands after a shift.
    float ChangeRPM = 0.5f;

    float rpm = IdleRPM;
    /// 0 is first gear.
    int gear = 0;
    bool isPaused = false;
    float prevJumpLandedPlayed = -1;
    GroundMaterial previousGroundMaterial = GroundMaterial::Default;
    float releaseTimer = 0;
    bool doneBurnout = false;
    /// Up-shifts so far, the highest gear reached and when each of the first shifts came (game time).
    int shifts = 0;
    int topGear = 0;
    std::vector<float> shiftTimes;
    static constexpr std::size_t MaxShiftTimes = 32;
    engine::Ref<CarController> car;
    engine::Ref<engine::AudioSource> accelerationSource, idleSource, skidSource, clipSource, maxRpmSource, crashSource,
        rollingWheelsSource, sfxSource;

    /// Crash at this strength (clamped to 0..1), one clip at random; nothing without clips.
    void PlayCarCrashSound(float amplitude01);
    void PlayCircleSawHitSound();
    /// One landing sound a second at most.
    void OnJumpLanded(float force01);
    void OnCarDied() { StopSound(); }
    /// Under 0.1 stops and pauses; over 0.9 resumes; in between nothing changes.
    void OnTimeScaleChanged();
    void OnLevelFinished() {}
    /// Stops every source but the rev limiter and the crash.
    void StopSound();

    /// Whether the engine revs: gas, or reversing on the brake.
    bool IsRevving() const;
    /// One frame of the simulated engine speed.
    void UusTesti(float dt);
    void UpdateSkidding();
    void UpdateVornak3Acceleration(float dt);
    void UpdateRolling();
    /// Pitch of the acceleration sound at an engine speed.
    static float AccelerationPitch(float rpm) { return rpm * 0.7f / TopRPM + 1; }

    /// Binds the clips and makes the sources now, for a car about to wait hidden until it wakes (a
    /// police car): its start at the wake then makes nothing.
    void PrepareHidden();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// What the parts of a frame read of the car.
    struct CarReading {
        const CarController* car = nullptr;
        bool gas = false, brake = false, revving = false;
        float speed = 0;
    };
    static CarReading Read(const CarController& c);
    void UusTesti(const CarReading& r, float dt);
    void UpdateSkidding(const CarReading& r);
    void UpdateVornak3Acceleration(const CarReading& r, float dt);
    void UpdateRolling(const CarReading& r);
    /// The clips bound and the sources made and set (once).
    void Prepare();
    bool prepared_ = false;
    bool started_ = false;
    void BindClips();
    engine::AudioSource* MakeSource(const ClipRef& clip, bool loop);
    static void PlayIfNot(engine::AudioSource* s);
    static void StopIf(engine::AudioSource* s);
    void PlayReleaseGas();

    engine::Subscription died_, landed_, timeScale_;
};
