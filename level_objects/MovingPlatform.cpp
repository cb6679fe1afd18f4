/*
 * Moves a set of platforms between start and end poses, or spins those whose two poses match.
 * Start records the poses in slots, builds the sound sources and calls InitializeValues, which
 * also serves each reset. Triggers, scene calls and level events lead to Run, which only sets
 * flags; Update then advances the travel status, 0 at the start and 1 at the end, in StepStatuses
 * and writes the poses in PlacePlatforms. The status is one shared value or one per slot, as
 * useStatusArray says. A forward arrival can push and release the car held in a child
 * ParentCarZone.
 */
#include "level_objects/MovingPlatform.h"

#include <string>

#include "core/GameState.h"
#include "core/SoundController.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Easing.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyInterpolation.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/DataIssues.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectTags.h"
#include "level_objects/ParentCarZone.h"
#include "vehicles/CarController.h"

using engine::Quaternion;
using engine::Vector3;

void MovingPlatform::Describe(engine::Fields<MovingPlatform>& f) {
    f("StartTransform", &MovingPlatform::StartTransform)("EndTransform", &MovingPlatform::EndTransform);
    f("ForceDirectionTransform", &MovingPlatform::ForceDirectionTransform);
    f("StartTransformArray", &MovingPlatform::StartTransformArray);
    f("EndTransformArray", &MovingPlatform::EndTransformArray);
    f("ForceDirectionTransformArray", &MovingPlatform::ForceDirectionTransformArray);
    f("OffsetArray", &MovingPlatform::OffsetArray)("DelayedStartTimeArray", &MovingPlatform::DelayedStartTimeArray);
    f("TimePeriodArray", &MovingPlatform::TimePeriodArray);
    f("ForceAfterFinishArray", &MovingPlatform::ForceAfterFinishArray);
    f("IsLooping", &MovingPlatform::IsLooping)("IsLoopingFromBeginning", &MovingPlatform::IsLoopingFromBeginning);
    f("ReverseAfterExiting", &MovingPlatform::ReverseAfterExiting);
    f("StartImmediately", &MovingPlatform::StartImmediately);
    f("TimePeriod", &MovingPlatform::TimePeriod)("ForceAfterFinish", &MovingPlatform::ForceAfterFinish);
    f("RotatingAxis", &MovingPlatform::RotatingAxis)("ShouldEaseRotation", &MovingPlatform::ShouldEaseRotation);
    f("Easing", &MovingPlatform::Easing)("EasingBackward", &MovingPlatform::EasingBackward);
    f("StartClip", &MovingPlatform::StartClip)("EndClip", &MovingPlatform::EndClip);
    f("MovingClip", &MovingPlatform::MovingClip)("EndClips", &MovingPlatform::EndClips);
    f("Volume", &MovingPlatform::Volume)("MaxDistance", &MovingPlatform::MaxDistance);
    f("RandomOffset", &MovingPlatform::RandomOffset);
    f("CancelUpdateIfNotTriggered", &MovingPlatform::CancelUpdateIfNotTriggered);
    f("Offset01", &MovingPlatform::Offset01);
    f.Method("TriggerManually", &MovingPlatform::TriggerManually);
    f.Method("ResetToStart", &MovingPlatform::ResetToStart);
    f.Method("StartMoving", &MovingPlatform::StartMoving);
}

// Reports platform data that does not fit together. The single fields and the arrays exclude each
// other, and an array in use needs at least one entry per start transform; longer ones pass. With
// 3 starts and 2 periods the issue reads "2 entries for 3 platforms".
void MovingPlatform::CheckData(const MovingPlatform& self, engine::DataIssues& issues) {
    const bool single = self.StartTransform || self.EndTransform || self.ForceDirectionTransform;
    const std::size_t n = self.StartTransformArray.size();
    if (single && n > 0) {
        issues.Field("StartTransformArray", "a platform given by both the single fields and the arrays");
        return;
    }
    if (n == 0) return;
    auto needs = [&](const char* field, std::size_t size, bool used) {
        if (used && size < n)
            issues.Field(field, std::to_string(size) + " entries for " + std::to_string(n) + " platforms");
    };
    needs("EndTransformArray", self.EndTransformArray.size(), true);
    needs("OffsetArray", self.OffsetArray.size(), !self.OffsetArray.empty());
    // Once this array is in use, StepStatuses reads a period from it for each slot it steps, so a
    // non-empty one has to cover them all.
    needs("TimePeriodArray", self.TimePeriodArray.size(), !self.TimePeriodArray.empty());
    needs("DelayedStartTimeArray", self.DelayedStartTimeArray.size(), !self.DelayedStartTimeArray.empty());
    // A direction list is what turns the push on, and then each platform needs both a direction
    // and a force.
    const bool pushes = !self.ForceDirectionTransformArray.empty();
    needs("ForceDirectionTransformArray", self.ForceDirectionTransformArray.size(), pushes);
    needs("ForceAfterFinishArray", self.ForceAfterFinishArray.size(), pushes);
}

void MovingPlatform::Start() {
    const std::size_t n = (StartTransform ? 1u : 0u) + StartTransformArray.size();
    shouldGiveForce = ForceDirectionTransform || !ForceDirectionTransformArray.empty();
    origPositions.assign(n, Vector3::zero());
    targetPositions.assign(n, Vector3::zero());
    origRotations.assign(n, Quaternion::identity());
    targetRotations.assign(n, Quaternion::identity());
    platformTransforms.assign(n, {});
    // These stay empty when nothing pushes, so StepStatuses tests shouldGiveForce before it
    // indexes them.
    forceDirections.assign(shouldGiveForce ? n : 0, {});
    forceArray.assign(shouldGiveForce ? n : 0, 0.0f);
    auto slot = [&](std::size_t i, engine::Transform* start, engine::Transform* end, engine::Transform* dir,
                    float force) {
        // Moved by the frame updates, the platform's bodies must not be smoothed between steps.
        std::vector<engine::Rigidbody*> bodies;
        start->gameObject().GetComponentsInChildren(bodies, true);
        for (engine::Rigidbody* b : bodies) b->interpolation = engine::RigidbodyInterpolation::None;
        origPositions[i] = start->LocalPosition();
        origRotations[i] = start->LocalRotation();
        // Without an end transform the target equals the start, which InitializeValues takes as a
        // platform that spins in place.
        targetPositions[i] = end ? end->LocalPosition() : origPositions[i];
        targetRotations[i] = end ? end->LocalRotation() : origRotations[i];
        platformTransforms[i] = start;
        if (shouldGiveForce) {
            forceDirections[i] = dir;
            forceArray[i] = force;
        }
    };
    std::size_t i = 0;
    if (engine::Transform* start = StartTransform.Get())
        slot(i++, start, EndTransform.Get(), ForceDirectionTransform.Get(), ForceAfterFinish);
    // i carries on from the single slot while k indexes the arrays. Both also advance past a
    // missing entry, so the slots after it still match their own entries.
    for (std::size_t k = 0; k < StartTransformArray.size(); ++k, ++i) {
        engine::Transform* start = StartTransformArray[k].Get();
        if (!start) continue;  // a missing entry leaves its slot empty
        auto at = [k](const auto& v) { return k < v.size() ? v[k].Get() : nullptr; };
        slot(i, start, at(EndTransformArray), at(ForceDirectionTransformArray),
             k < ForceAfterFinishArray.size() ? ForceAfterFinishArray[k] : 0.0f);
    }
    isUsingCustomTimes = !TimePeriodArray.empty();

    if (LevelController* level = LevelController::Instance) {
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
        Listen(level->OnGameStarted, [this] { OnGameStarted(); });
    }

    auto makeSource = [this](const std::shared_ptr<engine::AudioClip>& clip, bool looping) {
        engine::AudioSource* source = nullptr;
        if (SoundController* sound = SoundController::Instance) {
            source = sound->CreateAudioSource(&gameObject(), clip, looping, true);
        } else {
            source = gameObject().AddComponent<engine::AudioSource>();
            source->playOnAwake = false;
            source->clip = ClipRef(clip);
            source->loop = looping;
            source->spatialBlend = 1;
        }
        source->volume = Volume;
        source->maxDistance = MaxDistance;
        return source;
    };
    // Both sources have to exist before InitializeValues runs, because with StartImmediately it
    // plays the start sound at once. This one has no clip of its own and serves the one-shot start
    // and end sounds.
    clipSource = makeSource(nullptr, false);
    // Without a MovingClip loopSource stays empty, so its users test it first. The new loop is
    // stopped here and waits for PlayStartSound.
    if (MovingClip) {
        loopSource = makeSource(MovingClip.Shared(), true);
        loopSource->Stop();
    }
    InitializeValues();
    areStartValueSet = true;
}

// Compares each component with a tolerance of 0.001. The result decides between travelling and
// spinning: an end pose 0.0005 away from the start makes the platform spin, one 0.01 away makes it
// travel.
bool MovingPlatform::SamePose(const Vector3& p0, const Vector3& p1, const Quaternion& r0, const Quaternion& r1) {
    constexpr float e = 0.001f;
    auto near = [](float a, float b) { return engine::Mathf::Abs(a - b) <= e; };
    return near(p0.x, p1.x) && near(p0.y, p1.y) && near(p0.z, p1.z) && near(r0.x, r1.x) && near(r0.y, r1.y) &&
           near(r0.z, r1.z) && near(r0.w, r1.w);
}

// Puts the platform back to its state at level start; Start and ResetToStart both use it. It needs
// the recorded poses and isUsingCustomTimes, so Start calls it last.
void MovingPlatform::InitializeValues() {
    isTriggered = isIn = delayedExit = delayedEnter = delayedTrigger = sfxStarted = sfxEnded = isReversing = false;
    isAnimating = StartImmediately;
    // This has to follow the clearing of sfxStarted above, or PlayStartSound would stay silent on
    // a reset.
    if (StartImmediately) PlayStartSound();
    const std::size_t n = platformTransforms.size();
    for (std::size_t i = 0; i < n; ++i)
        if (engine::Transform* t = platformTransforms[i].Get())
            t->SetLocalPositionAndRotation(origPositions[i], origRotations[i]);
    timer = 0;
    // With no per-slot times or offsets, one status drives all slots, and the first slot alone
    // decides whether they spin or travel.
    if (!isUsingCustomTimes && !RandomOffset && OffsetArray.empty()) {
        useStatusArray = false;
        status01 = Offset01;
        isRotating = n > 0 && SamePose(origPositions[0], targetPositions[0], origRotations[0], targetRotations[0]);
        return;
    }
    useStatusArray = true;
    status01Array.assign(n, 0.0f);
    isReversingArray.assign(n, 0);
    isAnimatingArray.assign(n, StartImmediately ? 1 : 0);
    timeDelay.assign(n, 0.0f);
    isRotatingArray.assign(n, 0);
    for (std::size_t j = 0; j < n; ++j) {
        isRotatingArray[j] = SamePose(origPositions[j], targetPositions[j], origRotations[j], targetRotations[j]);
        // Custom times start each slot at status 0, and neither RandomOffset nor OffsetArray is
        // applied. A slot with a real delay is held at rest even under StartImmediately;
        // StepStatuses sets it going later.
        if (isUsingCustomTimes) {
            if (j < DelayedStartTimeArray.size()) {
                timeDelay[j] = DelayedStartTimeArray[j];
                isAnimatingArray[j] = isAnimatingArray[j] && engine::Mathf::Abs(timeDelay[j]) <= 0.001f;
            }
        } else {
            status01Array[j] =
                RandomOffset ? engine::Random::Range(0.0f, 1.0f) : (j < OffsetArray.size() ? OffsetArray[j] : 0);
        }
    }
}

void MovingPlatform::Update() {
    // Only RequestStart sets isTriggered here, so with this option even a StartImmediately
    // platform stands still until a trigger or TriggerManually.
    if (CancelUpdateIfNotTriggered && !isTriggered) return;
    const double now = engine::Time::GameTime();
    // If both delays are pending, the entry came after the exit, because OnTriggerExit clears
    // delayedEnter. Running the exit now and the entry in the next update lets the later event
    // win.
    if (delayedExit) {
        if (now - lastTime >= tooSoonTime) {
            delayedExit = false;
            Run(true);
        }
    } else if (delayedEnter && now - lastTime >= tooSoonTime) {
        delayedEnter = false;
        PlayStartSound();
        Run(false);
    }
    if (!isAnimating) return;
    StepStatuses(engine::Time::DeltaTime());
    // This also runs when the step above has just cleared isAnimating, so the final status of 0 or
    // 1 still reaches the transforms.
    PlacePlatforms();
}

// Sets the direction without touching the status, so a platform turned round at 0.4 goes back from
// 0.4 and does not jump.
void MovingPlatform::Run(bool reverse) {
    isAnimating = true;
    isReversing = reverse;
    // Slots at rest are not stepped (a resting slot would push again every
    // frame), so a start sets each one travelling in the asked direction.
    if (useStatusArray && !isUsingCustomTimes) {
        for (std::size_t j = 0; j < isAnimatingArray.size(); ++j) {
            isAnimatingArray[j] = 1;
            isReversingArray[j] = reverse;
        }
    }
}

void MovingPlatform::StepStatuses(float dt) {
    const std::size_t n = platformTransforms.size();
    auto force = [this](std::size_t i) { return shouldGiveForce ? forceArray[i] : 0.0f; };
    auto direction = [this](std::size_t i) { return shouldGiveForce ? forceDirections[i].Get() : nullptr; };
    if (!useStatusArray) {
        UpdateStatusParameter(status01, isReversing, isAnimating, isRotating, TimePeriod, ForceAfterFinish,
                              ForceDirectionTransform.Get(), dt);
        return;
    }
    // The clock grows only while isAnimating is set, so the delays count from the start of the
    // platform and not from level load.
    if (isUsingCustomTimes) timer += dt;
    for (std::size_t i = 0; i < n; ++i) {
        bool r = isReversingArray[i], a = isAnimatingArray[i];
        if (!a) {
            // A resting slot starts once the clock passes its delay. The status test keeps a slot
            // that has arrived at 1 from starting again: with a delay of 2 s it leaves just after
            // 2 and later rests for good.
            if (!isUsingCustomTimes || !(timer > timeDelay[i] && status01Array[i] < 0.1f)) continue;
            a = true;
            PlayStartSound();
        }
        const float period = isUsingCustomTimes ? TimePeriodArray[i] : TimePeriod;
        const bool arrived =
            UpdateStatusParameter(status01Array[i], r, a, isRotatingArray[i], period, force(i), direction(i), dt);
        isReversingArray[i] = r;
        isAnimatingArray[i] = a;
        // The call with -1 inside UpdateStatusParameter is silenced after the first arrival.
        // Passing the slot index gets round that, so each slot can play its own entry of EndClips.
        if (arrived && isUsingCustomTimes) PlayEndSound(static_cast<int>(i));
    }
}

// Advances one status and returns true when a travel without looping ends. A period of 2 s and a
// frame of 0.02 s add 0.01. With no period the step is 2 either way, which leaves the range 0 to 1
// from any point in it. In shared mode reversing and running are the platform's own isReversing
// and isAnimating, so changes here steer Update directly.
bool MovingPlatform::UpdateStatusParameter(float& s, bool& reversing, bool& running, bool spinning, float period,
                                           float force, engine::Transform* direction, float dt) {
    // A travel of no length is over at once.
    s += period > 0 ? dt * (reversing ? -1.0f : 1.0f) / period : (reversing ? -2.0f : 2.0f);
    if (IsLooping) {
        if (s < 0) {
            s = -s;
            reversing = !reversing;
        } else if (s > 1) {
            // The overshoot is kept for even motion. From 1.03 a spin or a one-way loop wraps to
            // 0.03, while a to-and-fro loop mirrors to 0.97 and turns back.
            if (spinning || IsLoopingFromBeginning) {
                s -= 1;
            } else {
                s = 2 - s;
                reversing = !reversing;
            }
        }
        // A period far shorter than a frame must not leave the status outside [0, 1].
        s = engine::Mathf::Clamp01(s);
        // A looping platform never arrives, so it gives no end sound and no push.
        return false;
    }
    if (s > 1) {
        s = 1;
        running = false;
        PlayEndSound(-1);
        // Only the forward end pushes; the return to 0 below just stops and sounds.
        if (shouldGiveForce) GiveForce(force, direction);
        return true;
    }
    if (s < 0) {
        s = 0;
        running = false;
        PlayEndSound(-1);
        return true;
    }
    return false;
}

// Computes each pose afresh from the recorded start pose and the status, so no error builds up
// over many frames. Empty slots are skipped.
void MovingPlatform::PlacePlatforms() {
    const std::size_t n = platformTransforms.size();
    for (std::size_t i = 0; i < n; ++i) {
        engine::Transform* t = platformTransforms[i].Get();
        if (!t) continue;
        const float status = useStatusArray ? status01Array[i] : status01;
        const bool reversing = useStatusArray ? bool(isReversingArray[i]) : isReversing;
        const bool spinning = useStatusArray ? bool(isRotatingArray[i]) : isRotating;
        const float e = engine::Easing::Evaluate(reversing ? EasingBackward : Easing, status);
        if (!spinning) {
            // The clamp keeps an easing curve that overshoots from carrying the platform beyond
            // either pose. The spin below uses the eased value unclamped.
            const float c = engine::Mathf::Clamp01(e);
            t->SetLocalPositionAndRotation(origPositions[i] + (targetPositions[i] - origPositions[i]) * c,
                                           Quaternion::Lerp(origRotations[i], targetRotations[i], c));
            continue;
        }
        // The z axis stands in when the slot has no axis or one that is nearly zero.
        Vector3 axis(0, 0, 1);
        if (i < RotatingAxis.size()) {
            const Vector3 a = RotatingAxis[i];
            if (engine::Mathf::Abs(a.x) > 0.001f || engine::Mathf::Abs(a.y) > 0.001f ||
                engine::Mathf::Abs(a.z) > 0.001f)
                axis = a;
        }
        // One travel is a full turn: status 0.25 gives -90 degrees. The axis is not normalized, so
        // (0,2,0) turns twice as far as (0,1,0).
        const float angle = (ShouldEaseRotation ? e : status) * -360.0f;
        t->SetLocalRotation(Quaternion::Euler(axis * angle) * origRotations[i]);
    }
}

// Accepts any car, not just the player's, and scene objects with the move trigger tag.
bool MovingPlatform::Accepts(const engine::Collider& other) const {
    return other.GetComponentInParent<CarController>(true) ||
           other.gameObject().CompareTag(LevelObjectTags::MoveTrigger);
}

// Not a plain query: a call that returns false also stamps lastTime and so opens a new waiting
// period. Starts and exits share that stamp, and a refused call leaves it as it was.
bool MovingPlatform::IsTooSoon() {
    const double now = engine::Time::GameTime();
    if (now - lastTime < tooSoonTime) return true;
    lastTime = now;
    return false;
}

// The common path for trigger entries and TriggerManually. It starts the platform now, when the
// waiting time is over, or when the game starts.
void MovingPlatform::RequestStart() {
    isTriggered = true;
    const LevelController* level = LevelController::Instance;
    if (!level || level->gameState != GameState::Running) {
        // Before the game runs the request is only noted; OnGameStarted picks it up.
        delayedTrigger = true;
    } else if (IsTooSoon()) {
        delayedEnter = true;
    } else {
        PlayStartSound();
        Run(false);
    }
}

void MovingPlatform::OnTriggerEnter(engine::Collider& other) {
    // isIn makes one visit out of a car's several colliders: the first to enter starts it and the
    // first to leave ends it.
    if (isIn || !Accepts(other)) return;
    isIn = true;
    RequestStart();
}

void MovingPlatform::OnTriggerExit(engine::Collider& other) {
    if (!isIn || !Accepts(other)) return;
    // Leaving cancels a start still waiting for its time, so a very short visit may not move the
    // platform at all.
    delayedEnter = false;
    isIn = false;
    if (!ReverseAfterExiting) return;
    if (IsTooSoon()) {
        delayedExit = true;
    } else {
        Run(true);
    }
}

void MovingPlatform::TriggerManually() { RequestStart(); }

// Skips the game state and waiting time checks of RequestStart and leaves isTriggered alone.
void MovingPlatform::StartMoving() {
    PlayStartSound();
    Run(false);
}

void MovingPlatform::OnGameStarted() {
    if (!delayedTrigger) return;
    delayedTrigger = false;
    Run(false);
}

void MovingPlatform::OnCheckpoint() { ResetToStart(); }

// The loop has to be silenced first, since InitializeValues may start it again through
// PlayStartSound.
void MovingPlatform::ResetToStart() {
    if (engine::AudioSource* loop = loopSource.Get()) loop->Stop();
    InitializeValues();
}

// Sounds once per reset. sfxStarted also covers the slots with custom times, so only the first of
// them to leave is heard.
void MovingPlatform::PlayStartSound() {
    if (sfxStarted) return;
    sfxStarted = true;
    engine::AudioSource* once = clipSource.Get();
    if (StartClip && once) once->PlayOneShot(StartClip);
    if (engine::AudioSource* loop = loopSource.Get()) loop->Play();
}

// Index -1 stands for the platform as a whole and is heard once until the next reset; a slot index
// always passes. EndClip takes precedence over the EndClips entry.
void MovingPlatform::PlayEndSound(int index) {
    if (index == -1 && sfxEnded) return;
    sfxEnded = true;
    if (engine::AudioSource* loop = loopSource.Get()) loop->Stop();
    engine::AudioSource* once = clipSource.Get();
    if (!once) return;
    if (EndClip) {
        once->PlayOneShot(EndClip);
    } else if (index >= 0 && static_cast<std::size_t>(index) < EndClips.size() && EndClips[index]) {
        once->PlayOneShot(EndClips[index]);
    }
}

// Pushes the car in the first active zone among the children. Without a direction, a zone or a car
// inside it nothing happens, and the car is not released either.
void MovingPlatform::GiveForce(float force, engine::Transform* direction) {
    if (!direction) return;
    std::vector<ParentCarZone*> zones;
    gameObject().GetComponentsInChildren(zones, false);
    ParentCarZone* zone = nullptr;
    for (ParentCarZone* z : zones)
        if (z->IsActiveAndEnabled()) {
            zone = z;
            break;
        }
    CarController* car = zone ? zone->InsideCar.Get() : nullptr;
    if (!car) return;
    // The push is given in this frame and the release follows in the next.
    StartRoutine(ReleaseNextFrame(zone));
    if (engine::Rigidbody* body = car->RB.Get())
        body->AddForce(direction->Forward() * force, engine::ForceMode::Acceleration);
}

// Takes a Ref because the zone may be gone after the wait; it is looked up again before use.
engine::Routine MovingPlatform::ReleaseNextFrame(engine::Ref<ParentCarZone> zone) {
    co_await engine::WaitForNextFrame{};
    if (ParentCarZone* z = zone.Get()) z->ForceUnparent();
}

engine::Routine MovingPlatform::GiveForceRoutine(engine::Ref<CarController> car, float forceAmount,
                                                 engine::Ref<engine::Transform> forceDirection) {
    // The car and the direction are looked up only after this wait, so if either has gone by then
    // there is no push.
    co_await engine::WaitForEndOfFrame{};
    CarController* c = car.Get();
    engine::Transform* d = forceDirection.Get();
    engine::Rigidbody* body = c ? c->RB.Get() : nullptr;
    if (body && d) body->AddForce(d->Forward() * forceAmount, engine::ForceMode::Acceleration);
}
