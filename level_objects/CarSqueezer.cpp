/*
 * An entering live car starts the closing animation, and from then on Update collects which player
 * car each jaw touches. When both have touched the same one, Crush kills it, moves its model under
 * the press, dents the meshes and hides the rest of the car. StopPlayback opens the jaws and
 * clears the touches, either after RearmTime or at a checkpoint. The checkpoint also destroys what
 * the crush left behind. The entered car, the touched cars and the crushed car are kept apart
 * because they can differ.
 */
#include "level_objects/CarSqueezer.h"

#include "core/SoundController.h"
#include "engine/anim/Animator.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "level_objects/DeformMesh.h"
#include "level_objects/LevelObjectCars.h"
#include "level_objects/TouchingObjectsTracker.h"

namespace {
/// The car's template instance (what a revive replaces), as the car names it.
engine::GameObject& RootOf(CarController& car) {
    // Without a named root the car's direct parent stands in, or the car's own object if it has no
    // parent.
    if (engine::Transform* root = car.basicParent.Get()) return root->gameObject();
    engine::Transform& t = car.transform();
    return t.Parent() ? t.Parent()->gameObject() : t.gameObject();
}
}  // namespace

void CarSqueezer::Describe(engine::Fields<CarSqueezer>& f) {
    f("VisualDamageAmount", &CarSqueezer::VisualDamageAmount)("SqueezedScale", &CarSqueezer::SqueezedScale);
    f("Squeezers", &CarSqueezer::Squeezers)("canTriggerMultipleTimes", &CarSqueezer::canTriggerMultipleTimes);
    f("theAnimationName", &CarSqueezer::theAnimationName);
    f.Method("StartSqueezing", &CarSqueezer::StartSqueezing);
    f.Method("OnFirstSqueezeDone", &CarSqueezer::OnFirstSqueezeDone);
    f.Method("OnSqueezingDone", &CarSqueezer::OnSqueezingDone);
}

// Update reads both entries without a null check, so it asks this first.
bool CarSqueezer::HasJaws() const { return Squeezers.size() >= 2 && Squeezers[0] && Squeezers[1]; }

void CarSqueezer::Start() {
    theAnimator = GetComponent<engine::Animator>();
    if (engine::Animator* a = theAnimator.Get()) {
        a->SetEnabled(false);
        a->Bind();
    }
    if (!HasJaws()) LevelObjectCars::Refuse(gameObject(), "CarSqueezer", "two jaws in Squeezers");
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

void CarSqueezer::Play() {
    isSqueezing = true;
    if (engine::Animator* a = theAnimator.Get()) {
        a->SetEnabled(true);
        a->Play(theAnimationName, 0, 0);
    }
}

void CarSqueezer::StopPlayback() {
    if (engine::Animator* a = theAnimator.Get()) {
        // Back to the closing's first frame: the jaws stand open again.
        if (a->Controller()) {
            // Playing from time 0 and stepping by nothing applies the first pose; this has to
            // happen before the animator is switched off.
            a->Play(theAnimationName, 0, 0);
            a->Step(0);
        }
        a->SetEnabled(false);
    }
    isSqueezing = hasScaled = touch0 = touch1 = false;
    jawCar_[0] = jawCar_[1] = nullptr;
    rearming_ = false;
    StopAllRoutines();
}

// Started by name, with no car entering: the jaws can still crush a player car, since Update does
// not look at the entered one.
void CarSqueezer::StartSqueezing() { Play(); }

void CarSqueezer::OnTriggerEnter(engine::Collider& other) {
    // Without canTriggerMultipleTimes this flag stays set after the closing, so the press works
    // once until a checkpoint clears it.
    if (isSqueezing) return;
    car = Helpers::IsAnyCar(other) ? Helpers::GetCar(other) : nullptr;
    CarController* entered = car.Get();
    if (!entered || !entered->IsAlive) return;
    Play();
    if (canTriggerMultipleTimes) {
        rearming_ = true;
        rearmTimer_ = 0;
    }
}

void CarSqueezer::Update() {
    if (rearming_) {
        rearmTimer_ += engine::Time::DeltaTime();
        // StopPlayback clears isSqueezing, so the touch test below is skipped in the same frame.
        if (rearmTimer_ >= RearmTime) StopPlayback();
    }
    if (!isSqueezing || hasScaled || !HasJaws()) return;
    // Each jaw remembers the player's car it touched: the two may touch it in
    // different frames, and it is that car, not the last one in, that dies.
    for (int i = 0; i < 2; ++i) {
        bool& touched = i == 0 ? touch0 : touch1;
        // A touch is kept once seen, even if the car slips off that jaw before the other one
        // reaches it.
        if (touched) continue;
        if (CarController* c = Squeezers[static_cast<std::size_t>(i)]->TouchingPlayerCar()) {
            touched = true;
            jawCar_[i] = c;
        }
    }
    if (touch0 && touch1 && jawCar_[0] == jawCar_[1]) {
        // Set before the crush, so the following frames do not crush the same car again.
        hasScaled = true;
        Crush(*jawCar_[0]);
    } else if (touch0 && touch1) {
        // Two different player cars (a revive between the touches): start over.
        touch0 = touch1 = false;
        jawCar_[0] = jawCar_[1] = nullptr;
    }
}

void CarSqueezer::Crush(CarController& victim) {
    crushedCar = &victim;
    victim.SetDead(FailReason::Squeezed);
    victim.SetOverrided(true);
    engine::Transform* model = victim.DriftCenterPoint.Get();
    carModel = model;
    if (model) {
        // The model leaves the car before the root is deactivated below, otherwise the wreck would
        // vanish with it. Passing true keeps its place in the world.
        model->SetParent(&transform(), true);
        model->SetLocalScale(SqueezedScale);
        engine::GameObject& o = model->gameObject();
        // Components the model already has are reused, here and for the dents below.
        if (!o.GetComponent<engine::MeshCollider>()) o.AddComponent<engine::MeshCollider>();
        if (!o.GetComponent<engine::Rigidbody>()) o.AddComponent<engine::Rigidbody>();
        std::vector<engine::MeshFilter*> filters;
        o.GetComponentsInChildren(filters, true);
        for (engine::MeshFilter* filter : filters) {
            DeformMesh* dent = filter->gameObject().GetComponent<DeformMesh>();
            if (!dent) dent = filter->gameObject().AddComponent<DeformMesh>();
            dent->DamageableMeshFilter = filter;
            dent->Crush(VisualDamageAmount);
        }
    }
    // Hidden rather than destroyed; OnCheckpoint destroys it through crushedCar.
    RootOf(victim).SetActive(false);
}

void CarSqueezer::OnFirstSqueezeDone() {
    if (SoundController* s = SoundController::Instance) s->PlayCrashSound(0);
}

void CarSqueezer::OnSqueezingDone() {
    if (SoundController* s = SoundController::Instance) s->PlayCrashSound(1);
}

bool CarSqueezer::AnimatorIsPlaying() const {
    const engine::Animator* a = theAnimator.Get();
    if (!a) return false;
    const auto info = a->GetCurrentAnimatorStateInfo(0);
    return info.length > info.normalizedTime;
}

void CarSqueezer::OnCheckpoint() {
    // The jaws open first, so the touches are forgotten before the cars they name are destroyed.
    StopPlayback();
    // Only the crushed car's remains go; a car that merely entered is the
    // revive's business.
    if (CarController* c = crushedCar.Get()) engine::World::Current().Destroy(&RootOf(*c));
    // The model hangs under the press since the crush, so destroying the car's root does not take
    // it along.
    if (engine::Transform* model = carModel.Get()) engine::World::Current().Destroy(&model->gameObject());
    crushedCar.Reset();
    carModel.Reset();
    car.Reset();
}
