/*
 * Turns the pedals, speed and ground contact of one car into engine, skid and rolling sounds.
 * Prepare binds the clips, makes the sources and hooks the events once; Start calls it and then
 * lets the event handlers through by setting started_. Each Update takes one reading of the car
 * and hands it to four steps, of which UusTesti must run first because the acceleration step uses
 * the rpm it leaves. Death and a near-zero time scale go through StopSound, and Update returns
 * early for a dead or paused car, so it does not start the sources again.
 */
#include "vehicles/CarSoundController.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/ILevelRun.h"
#include "core/SoundController.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "vehicles/CarController.h"

namespace {

struct SingleClip {
    const char* name;
    CarSoundController::ClipRef CarSoundController::*member;
};
using C = CarSoundController;
// Each name serves both as the field's name in Describe and as the key BindClips looks up in the
// clip lists, so renaming one changes both.
constexpr SingleClip kClips[] = {
    {"AccelerationClip", &C::AccelerationClip},
    {"IdleClip", &C::IdleClip},
    {"SkidClip", &C::SkidClip},
    {"ReleaseGasClip", &C::ReleaseGasClip},
    {"MaxRPMClip", &C::MaxRPMClip},
    {"JumpLandedClip", &C::JumpLandedClip},
    {"CircleClip", &C::CircleClip},
};

// Lands exactly on the target instead of overshooting: from 7900 towards 8000 with a step of 280
// gives 8000, not 8180.
float MoveTowards(float from, float to, float step) {
    if (std::fabs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

// Sounds play in a running level, not on the garage's or the menu's cars.
bool InALevelRun() { return ILevelRun::Instance && !(GameManager::Instance && GameManager::Instance->IsGarageOpen); }

}  // namespace

void CarSoundController::Describe(engine::Fields<CarSoundController>& f) {
    for (const SingleClip& c : kClips) f(c.name, c.member);
    f("CrashClips", &C::CrashClips);
    f("RollingWheelsClips", &C::RollingWheelsClips);
    f("engineVoice", &C::engineVoice);
    f("clipList", &C::clipList);
    f("UseRevLimiter", &C::UseRevLimiter);
    f("AiMaxDistance", &C::AiMaxDistance);
    f("carEngineSoundMixerPitch", &C::carEngineSoundMixerPitch);
    f("RollingMinPitch", &C::RollingMinPitch);
    f("RollingMaxPitch", &C::RollingMaxPitch);
    f("RollingMinVolume", &C::RollingMinVolume);
    f("RollingMaxVolume", &C::RollingMaxVolume);
    f("JumpLandedMinVolume", &C::JumpLandedMinVolume);
    f("JumpLandedMaxVolume", &C::JumpLandedMaxVolume);
    f("RpmAccelerationSpeed", &C::RpmAccelerationSpeed);
    f("RpmDecelerationSpeed", &C::RpmDecelerationSpeed);
    f("ChangeRPM", &C::ChangeRPM);
}

void CarSoundController::BindClips() {
    // The order sets the priority: a field filled from the voice is no longer empty when the
    // shared list is tried, and clips set beforehand win over both.
    for (AudioClipListSO* list : {engineVoice.Get(), clipList.Get()}) {
        if (!list) continue;
        for (const SingleClip& c : kClips) {
            ClipRef& field = this->*c.member;
            if (!field && list->Count(c.name) > 0) field.Set(list->Get(c.name));
        }
        // A vector is filled from one list as a whole; one that already holds a clip is never
        // topped up from the next list.
        const auto fill = [list](std::vector<ClipRef>& field, const char* name) {
            if (!field.empty()) return;
            for (std::size_t i = 0; i < list->Count(name); ++i) field.emplace_back(list->Get(name, i));
        };
        fill(CrashClips, "CrashClips");
        fill(RollingWheelsClips, "RollingWheelsClips");
    }
}

engine::AudioSource* CarSoundController::MakeSource(const ClipRef& clip, bool loop) {
    if (SoundController* sc = SoundController::Instance)
        return sc->CreateAudioSource(&gameObject(), clip.Shared(), loop, false);
    auto* source = gameObject().AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip.Set(clip.Shared());
    source->loop = loop;
    return source;
}

// Once this has run, Start finds prepared_ set and skips the work. The event handlers hooked here
// stay silent until then, since started_ is still false.
void CarSoundController::PrepareHidden() {
    if (InALevelRun()) Prepare();
}

void CarSoundController::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    car = GetComponent<CarController>();
    // The component may sit on a child of the car object, so the parents are searched when its own
    // object has no controller.
    if (!car) car = gameObject().GetComponentInParent<CarController>();
    shiftTimes.reserve(MaxShiftTimes);
    BindClips();
    accelerationSource = MakeSource(AccelerationClip, false);
    maxRpmSource = MakeSource(MaxRPMClip, true);
    maxRpmSource->volume = 0.2f;
    idleSource = MakeSource(IdleClip, true);
    skidSource = MakeSource(SkidClip, true);
    skidSource->volume = 0.2f;
    clipSource = MakeSource({}, false);
    sfxSource = MakeSource({}, false);
    crashSource = MakeSource({}, false);
    // Begins with the first clip, the one for Default ground, which matches the initial
    // previousGroundMaterial; UpdateRolling therefore swaps clips only when the ground changes.
    rollingWheelsSource = MakeSource(RollingWheelsClips.empty() ? ClipRef{} : RollingWheelsClips[0], true);

    const CarController* c = car.Get();
    if (c && !c->IsPlayer) {
        for (engine::AudioSource* s : {idleSource.Get(), crashSource.Get(), accelerationSource.Get(), clipSource.Get(),
                                       skidSource.Get(), sfxSource.Get(), rollingWheelsSource.Get()}) {
            s->maxDistance = AiMaxDistance;
            s->spatialBlend = 1;
        }
    }
    if (SoundController* sc = SoundController::Instance) {
        for (engine::AudioSource* s : {accelerationSource.Get(), idleSource.Get(), maxRpmSource.Get()})
            sc->SetAudioMixerGroupAsEngineSound(s);
    }
    // Heard from its start on, as if subscribed there.
    if (GameManager* gm = GameManager::Instance)
        timeScale_ = gm->OnTimeScaleChanged.Add([this] {
            if (started_) OnTimeScaleChanged();
        });
    if (CarController* own = car.Get()) {
        died_ = own->OnCarDied.Add([this] {
            if (started_) OnCarDied();
        });
        landed_ = own->OnJumpLanded.Add([this](float force) {
            if (started_) OnJumpLanded(force);
        });
    }
}

void CarSoundController::Start() {
    // Leaving before Prepare means a garage or menu car makes no sources and hooks no events here.
    if (!InALevelRun()) {
        SetEnabled(false);
        return;
    }
    Prepare();
    started_ = true;
    if (SoundController* sc = SoundController::Instance) sc->SetEngineMixerGroupPitch(carEngineSoundMixerPitch);
}

void CarSoundController::OnDestroy() {
    // The handlers capture this, so their subscriptions must not outlive the component.
    died_ = {};
    landed_ = {};
    timeScale_ = {};
}

void CarSoundController::Update() {
    const CarController* c = car.Get();
    // A pause or death also freezes the simulated rpm and gear, because UusTesti is not reached.
    if (!c || !c->IsAlive || isPaused) return;
    const float dt = engine::Time::DeltaTime();
    // The car is read once for the four parts: nothing they do changes its pedals or speed.
    const CarReading r = Read(*c);
    UusTesti(r, dt);
    UpdateSkidding(r);
    UpdateVornak3Acceleration(r, dt);
    UpdateRolling(r);
}

CarSoundController::CarReading CarSoundController::Read(const CarController& c) {
    CarReading r;
    r.car = &c;
    r.gas = c.IsGasDown();
    r.brake = c.IsBrakeDown();
    r.revving = r.gas || (r.brake && c.IsGoingRightDirection());
    r.speed = c.Velocity().Magnitude();
    return r;
}

bool CarSoundController::IsRevving() const {
    const CarController* c = car.Get();
    if (!c) return false;
    return c->IsGasDown() || (c->IsBrakeDown() && c->IsGoingRightDirection());
}

void CarSoundController::UusTesti(float dt) {
    if (const CarController* c = car.Get()) UusTesti(Read(*c), dt);
}

// The climb rate is divided by the gear number counted from one: with the defaults 14000 rpm per
// second in first, 7000 in second. First gear from idle takes 7100 / 14000, about 0.51 seconds.
void CarSoundController::UusTesti(const CarReading& r, float dt) {
    if (r.revving) {
        const float step = RpmAccelerationSpeed / static_cast<float>(gear + 1);
        if (r.car->IsRearWheelOnGround()) {
            rpm = MoveTowards(rpm, TopRPM, step * dt);
            // A shift happens within 1 rpm of the top. With ChangeRPM at 0.5 the rpm drops to 900
            // + 7100 * 0.5 = 4450 and climbs again, more slowly. The gear has no upper limit.
            if (rpm + 1 >= TopRPM) {
                ++gear;
                ++shifts;
                topGear = std::max(topGear, gear);
                // Later shifts are still counted in shifts but not timed, which keeps the vector
                // within the room Prepare reserved.
                if (shiftTimes.size() < MaxShiftTimes)
                    shiftTimes.push_back(static_cast<float>(engine::Time::GameTime()));
                rpm = IdleRPM + (TopRPM - IdleRPM) * ChangeRPM;
            }
        } else {
            // With the rear wheels off the ground the rpm climbs twice as fast and does not shift,
            // so it can rest at the top; touching down while still revving then shifts up at once.
            rpm = MoveTowards(rpm, TopRPM, 2 * step * dt);
        }
    } else {
        // The gear falls to first at once while the rpm glides down, about 0.36 seconds from 8000
        // to 900 at the default rate.
        gear = 0;
        rpm = MoveTowards(rpm, IdleRPM, RpmDecelerationSpeed * dt);
    }
}

void CarSoundController::PlayIfNot(engine::AudioSource* s) {
    if (s && !s->isPlaying()) s->Play();
}

void CarSoundController::StopIf(engine::AudioSource* s) {
    if (s && s->isPlaying()) s->Stop();
}

// Resetting the timer starts the wait that holds back the idle sound in UpdateVornak3Acceleration.
void CarSoundController::PlayReleaseGas() {
    if (engine::AudioSource* s = clipSource.Get()) s->PlayOneShot(ReleaseGasClip);
    releaseTimer = 0;
}

void CarSoundController::UpdateVornak3Acceleration(float dt) {
    if (const CarController* c = car.Get()) UpdateVornak3Acceleration(Read(*c), dt);
}

void CarSoundController::UpdateVornak3Acceleration(const CarReading& r, float dt) {
    const CarController* c = r.car;
    const bool burnout = r.gas && r.brake;
    // Nothing in this class clears the flag, so after one burnout, gas on the start line uses the
    // normal acceleration sound rather than the limiter.
    if (burnout) doneBurnout = true;
    const bool burnt = burnout || doneBurnout;
    bool revving = r.revving;
    engine::AudioSource* accel = accelerationSource.Get();
    engine::AudioSource* limiter = maxRpmSource.Get();
    const ILevelRun* level = ILevelRun::Instance;
    if (level && level->GetGameState() == GameState::NotStarted) {
        if (r.gas && !burnt) {
            // Revving on the start line: only the limiter is heard.
            StopIf(idleSource.Get());
            StopIf(clipSource.Get());
            StopIf(accel);
            PlayIfNot(limiter);
            return;
        }
        // Reached when the gas is let go or a burnout begins. The limiter is stopped here, so the
        // release branch further down does not see it playing and sound the release a second time.
        if (limiter && limiter->isPlaying()) {
            limiter->Stop();
            if (r.gas)
                revving = true;
            else
                PlayReleaseGas();
        }
    }
    if (revving) {
        const bool atTop = std::fabs(rpm - TopRPM) < 1.0f;
        // The limiter needs all three: the option on, no wheel on the ground and the rpm within 1
        // of the top. Otherwise the acceleration sound plays; its source does not loop, so
        // PlayIfNot starts it again when it runs out.
        if (!UseRevLimiter || c->IsAnyWheelOnGround() || !atTop) {
            PlayIfNot(accel);
            StopIf(limiter);
        } else {
            PlayIfNot(limiter);
            StopIf(accel);
        }
        StopIf(idleSource.Get());
        StopIf(clipSource.Get());
    } else {
        // A source still playing marks the frame in which revving ended, so the release sound is
        // triggered once and not on every idle frame.
        if ((accel && accel->isPlaying()) || (limiter && limiter->isPlaying())) {
            StopIf(accel);
            StopIf(limiter);
            StopIf(clipSource.Get());
            PlayReleaseGas();
        }
        engine::AudioSource* idle = idleSource.Get();
        if (idle && !idle->isPlaying()) {
            // Idle comes in after 40 percent of the release clip, 0.4 seconds for a one-second
            // clip, so the two overlap. Without a release clip the wait is zero and idle starts at
            // once.
            releaseTimer += dt;
            const float release = ReleaseGasClip ? ReleaseGasClip->length() : 0.0f;
            if (releaseTimer >= 0.4f * release) idle->Play();
        }
    }
    // The pitch runs from about 1.08 at idle to 1.7 at the top rpm.
    if (accel) accel->pitch = AccelerationPitch(rpm);
}

void CarSoundController::UpdateSkidding() {
    if (const CarController* c = car.Get()) UpdateSkidding(Read(*c));
}

void CarSoundController::UpdateSkidding(const CarReading& r) {
    engine::AudioSource* skid = skidSource.Get();
    if (!skid) return;
    const CarController* c = r.car;
    const float speed = r.speed;
    const bool gas = r.gas, brake = r.brake;
    const bool burnout = gas && brake;
    // Three cases skid: a pedal pressed against the direction of travel above speed 1, gas below
    // speed 25 (90 km/h by the 3.6 factor in UpdateRolling), or both pedals together.
    const bool skidding =
        ((gas || brake) && speed > 1 && !c->IsGoingRightDirection()) || (gas && speed < 25) || burnout;
    bool sounds = skidding && c->IsRearWheelOnGround();
    const ILevelRun* level = ILevelRun::Instance;
    // Before the start, gas alone makes no skid sound; it takes the brake as well.
    if (level && level->GetGameState() == GameState::NotStarted && gas) sounds = sounds && burnout;
    // Acts only on a change, so the looping clip is not restarted every frame.
    if (sounds != skid->isPlaying()) sounds ? skid->Play() : skid->Stop();
}

void CarSoundController::UpdateRolling() {
    if (const CarController* c = car.Get()) UpdateRolling(Read(*c));
}

void CarSoundController::UpdateRolling(const CarReading& r) {
    engine::AudioSource* rolling = rollingWheelsSource.Get();
    if (!rolling) return;
    const CarController* c = r.car;
    const float speed = r.speed;
    const bool on = c->IsAnyWheelOnGround() && speed > 1;
    if (on != rolling->isPlaying()) on ? rolling->Play() : rolling->Stop();
    if (c->GroundMaterial != previousGroundMaterial) {
        previousGroundMaterial = c->GroundMaterial;
        // A ground without its own clip keeps the last one.
        const auto index = static_cast<std::size_t>(c->GroundMaterial);
        if (index < RollingWheelsClips.size()) {
            const bool playing = rolling->isPlaying();
            rolling->clip = RollingWheelsClips[index];
            // A source that was rolling is started again on the new clip; a silent one only has
            // its clip exchanged.
            if (playing) rolling->Play();
        }
    }
    // The fallback of 1 avoids dividing by a zero top speed. At 20 units per second and a top of
    // 144 km/h, f is 72 / 144 = 0.5, which gives volume 0.5 and pitch 1.0 by default.
    const float top = c->MaxSpeedKMH > 0 ? c->MaxSpeedKMH : 1.0f;
    const float f = std::clamp(speed * 3.6f / top, 0.0f, 1.0f);
    rolling->volume = RollingMinVolume + (RollingMaxVolume - RollingMinVolume) * f;
    rolling->pitch = RollingMinPitch + (RollingMaxPitch - RollingMinPitch) * f;
}

void CarSoundController::PlayCarCrashSound(float amplitude01) {
    engine::AudioSource* s = crashSource.Get();
    if (!s || CrashClips.empty()) return;
    s->volume = std::clamp(amplitude01, 0.0f, 1.0f);
    // The count is passed as the upper bound, so the index relies on Range leaving that bound out.
    const int pick = engine::Random::Range(0, static_cast<int>(CrashClips.size()));
    s->PlayOneShot(CrashClips[static_cast<std::size_t>(pick)]);
}

void CarSoundController::PlayCircleSawHitSound() {
    if (engine::AudioSource* s = sfxSource.Get()) s->PlayOneShot(CircleClip);
}

void CarSoundController::OnJumpLanded(float force01) {
    const float now = static_cast<float>(engine::Time::GameTime());
    // Measured from the last landing that was played; refused ones do not prolong the wait.
    if (now - prevJumpLandedPlayed <= 1.0f) return;
    engine::AudioSource* s = sfxSource.Get();
    if (!s) return;
    const float t = std::clamp(force01, 0.0f, 1.0f);
    s->volume = JumpLandedMinVolume + (JumpLandedMaxVolume - JumpLandedMinVolume) * t;
    s->PlayOneShot(JumpLandedClip);
    prevJumpLandedPlayed = now;
}

void CarSoundController::OnTimeScaleChanged() {
    const float scale = engine::Time::TimeScale();
    // The gap between the two limits keeps the current state, so slow motion at 0.5 goes on
    // sounding. Resuming only clears the flag; the next Update starts whichever sources fit the
    // car's state.
    if (scale < 0.1f) {
        StopSound();
        isPaused = true;
    } else if (scale > 0.9f) {
        isPaused = false;
    }
}

void CarSoundController::StopSound() {
    // Sources are empty until Prepare has run, hence the null check.
    for (engine::AudioSource* s : {accelerationSource.Get(), idleSource.Get(), skidSource.Get(), clipSource.Get(),
                                   sfxSource.Get(), rollingWheelsSource.Get()})
        if (s) s->Stop();
}
