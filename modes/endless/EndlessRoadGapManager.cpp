/*
 * Gathers the planks of one road stretch while it is laid, then makes them fall behind the car.
 * SetGapmanager opens the stretch, AddPlank fills it in driving order and SetManagerEnd closes it.
 * From then on Update drives everything by the car's x: entry hands out the countdowns, passing
 * the end drops what is left, and a last wait returns the stretch to its road's pool. Planks get
 * recycled into later stretches, so the collapse code checks ownership before acting on one.
 */
#include "modes/endless/EndlessRoadGapManager.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessNewLife.h"
#include "modes/endless/EndlessPlank.h"
#include "modes/endless/EndlessRoadCreator.h"
#include "vehicles/CarController.h"

using engine::Vector3;

void EndlessRoadGapManager::Describe(engine::Fields<EndlessRoadGapManager>& f) {
    f("endTrans", &EndlessRoadGapManager::endTrans);
    f("timeToMultByHeight", &EndlessRoadGapManager::timeToMultByHeight);
}

// The reset empties the list with clear(), which keeps this capacity, so a pooled stretch can be
// refilled without allocating.
void EndlessRoadGapManager::Awake() { planks.reserve(ReservedPlanks); }

void EndlessRoadGapManager::Start() {
    // Takes a car that is already set and listens for later ones, so it does not matter which
    // comes first.
    if (LevelController* level = LevelController::Instance) {
        playerCar = level->PlayerCar;
        Listen(level->OnPlayerCarSet, [this] { OnPlayerCarSet(); });
    }
}

void EndlessRoadGapManager::OnDestroy() { StopListening(); }

void EndlessRoadGapManager::OnPlayerCarSet() {
    if (LevelController* level = LevelController::Instance) playerCar = level->PlayerCar;
}

// Clears the flags and timers of an earlier use; -1 marks a timer as idle. The plank list, extra
// time and hold are not cleared here but in ResetToPool.
void EndlessRoadGapManager::SetGapmanager(float t, float i, float dropChance, EndlessRoadCreator* road) {
    started_ = false;
    ended = false;
    dropWait_ = resetWait_ = -1;
    time = t;
    increment = i;
    droppingChance = dropChance;
    roadCreator = road;
    // Until it is closed the stretch ends before it starts: no car can enter it half laid.
    if (engine::Transform* end = endTrans.Get()) end->SetLocalPosition({-1, 0, 0});
    EndlessNewLife::AddManager(&transform(), this, nullptr);
}

// Call order matters: the first plank serves as the stretch's front, the last one becomes
// lastPlank, and delays build up in between.
void EndlessRoadGapManager::AddPlank(EndlessPlank* plank, bool line, bool addTime) {
    if (!plank) return;
    plank->ResetMovings();
    plank->SetOwner(this);
    planks.push_back({plank, line, addTime});
}

void EndlessRoadGapManager::SetAddTimeToIncrement(float seconds) { addTimeToIncrement += seconds; }

void EndlessRoadGapManager::SetManagerEnd(const Vector3& pos) {
    if (engine::Transform* end = endTrans.Get()) end->SetPosition(pos);
}

engine::Quaternion EndlessRoadGapManager::GetFirstPlankRotation() const {
    const EndlessPlank* first = planks.empty() ? nullptr : planks.front().plank.Get();
    if (!first) return engine::Quaternion::identity();
    const engine::Quaternion rotation = first->transform().Rotation();
    return rotation.EulerAngles().x > SteepPitch ? engine::Quaternion::identity() : rotation;
}

// With a descending pitch of 45 degrees and `back` 10, the result is 10 above the plank's middle;
// a level or climbing plank gives the middle itself.
float EndlessRoadGapManager::RoadHeightBefore(float back, float fallback) const {
    const EndlessPlank* first = planks.empty() ? nullptr : planks.front().plank.Get();
    if (!first) return fallback;
    const float middle = first->transform().Position().y;
    float pitch = first->transform().EulerAngles().x;
    // Brings 0..360 angles to a signed pitch: 350 becomes -10, a climb.
    if (pitch > 180) pitch -= 360;
    if (std::fabs(pitch) > SteepPitch) {
        // Too steep to drive onto from a standstill, up or down: the car goes over its top.
        float top = middle;
        for (const engine::BoxCollider* box : {first->box.Get(), first->lineBox.Get()})
            if (box && box->enabled) top = std::max(top, box->bounds().max().y);
        return top;
    }
    // Going down, the road before the plank lies higher than its middle.
    return pitch > 0 ? middle + back * std::tan(pitch * engine::Mathf::Deg2Rad) : middle;
}

// Has no effect before the car's entry, which is when lastPlank is set, or once that plank belongs
// to another stretch.
void EndlessRoadGapManager::SetLastPlankForNewLife(bool state) {
    EndlessPlank* plank = lastPlank.Get();
    if (!plank || !plank->IsOwnedBy(this)) return;
    if (state) {
        plank->Show();
    } else {
        plank->Park(plank->transform().Position());
    }
}

void EndlessRoadGapManager::StartDropping() { BeginDropAll(0); }

void EndlessRoadGapManager::Update() {
    const float dt = engine::Time::DeltaTime();
    // The two waits run one after the other, and while either runs the car is not looked at.
    if (dropWait_ >= 0) {
        dropWait_ -= dt;
        if (dropWait_ < 0) {
            DropOwnPlanks();
            resetWait_ = ResetWait;
        }
        return;
    }
    if (resetWait_ >= 0) {
        resetWait_ -= dt;
        if (resetWait_ < 0 && ended) ResetToPool();
        return;
    }
    const CarController* car = playerCar.Get();
    if (!car || ended) return;
    const Vector3 carPosition = car->transform().Position();
    const float startX = transform().Position().x;
    const float endX = endTrans ? endTrans->Position().x : startX;
    if (!started_ && startX <= carPosition.x && carPosition.x <= endX) {
        // A car 20 above the stretch's start gets 0.2 * 20 / 10 + 1 = 1.4 times the delays; one
        // below it gets less than 1.
        timeMultplierIfCarHighUp = timeToMultByHeight * (carPosition.y - transform().Position().y) / 10 + 1;
        started_ = true;
        HandOutCountdowns();
    }
    if (carPosition.x > endX && started_) BeginDropAll(DropAllWait);
}

void EndlessRoadGapManager::HandOutCountdowns() {
    const float f = timeMultplierIfCarHighUp;
    bool first = true;
    for (const GapPlank& entry : planks) {
        EndlessPlank* plank = entry.plank.Get();
        if (first) {
            // The hold delays the whole collapse, so every later plank waits as long.
            lastTime = time * f + holdForNewLife;
            first = false;
        } else {
            // Added before the ownership check below, so a lost plank still uses up its time and
            // those after it keep their pace. With time 0.1, increment 0.2 and factor 1, a first
            // plank, a plain one and a line one get 0.1, 0.3 and 0.7.
            lastTime += increment * f * (entry.line ? 2.0f : 1.0f);
        }
        // A plank recycled into a later stretch is that stretch's now.
        if (!plank || !plank->IsOwnedBy(this)) continue;
        // The extra time of a forced drop is the plank's own, not carried on to the next.
        const float delay = lastTime + (entry.addTime ? f * addTimeToIncrement : 0.0f);
        plank->SetCountdown(delay, droppingChance);
    }
    if (!planks.empty()) lastPlank = planks.back().plank;
    EndlessNewLife::RemoveManager();
}

// The `ended` guard lets this run once per opening, so StartDropping during the 0.2 s wait changes
// nothing.
void EndlessRoadGapManager::BeginDropAll(float wait) {
    if (ended) return;
    ended = true;
    dropWait_ = wait;
    resetWait_ = -1;
    if (wait <= 0) {
        dropWait_ = -1;
        DropOwnPlanks();
        resetWait_ = ResetWait;
    }
}

void EndlessRoadGapManager::DropOwnPlanks() {
    for (const GapPlank& entry : planks) {
        EndlessPlank* plank = entry.plank.Get();
        if (plank && plank->IsOwnedBy(this)) plank->Drop();
    }
}

void EndlessRoadGapManager::ResetToPool() {
    addTimeToIncrement = 0;
    holdForNewLife = 0;
    // The planks are the road's: the stretch lets go of every one it held.
    for (const GapPlank& entry : planks) {
        EndlessPlank* plank = entry.plank.Get();
        if (plank && plank->IsOwnedBy(this)) plank->SetOwner(nullptr);
    }
    // Must follow the loop above, as this list is the only record of which planks to release.
    planks.clear();
    lastPlank.Reset();
    started_ = false;
    // Comes last, so the pool receives a cleared stretch. `ended` stays true, which keeps Update
    // idle until SetGapmanager opens it again.
    if (EndlessRoadCreator* road = roadCreator.Get()) road->AddGapManagerToPool(this);
}
