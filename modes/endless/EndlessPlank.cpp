/*
 * Carries one road piece through a cycle of use: shown on the road, counted down, dropped or left
 * standing for a while, then parked for reuse. SetCountdown arms the plank and Update runs it,
 * with timers that start at or just below zero and count further into the negative. Drop overrides
 * the draw that would leave a plank standing. DropEnded resets the state and raises fullyDropped,
 * which the road creator polls to reuse the piece. The boxes depend on onLine_ and shown_, so
 * PlaceBoxes has to follow a change of either.
 */
#include "modes/endless/EndlessPlank.h"

#include "core/GameLayers.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "modes/endless/EndlessRoadCreator.h"
#include "modes/endless/EndlessRoadGapManager.h"

using engine::Vector3;

void EndlessPlank::Describe(engine::Fields<EndlessPlank>& f) {
    f("look", &EndlessPlank::look);
    f("box", &EndlessPlank::box);
    f("lineBox", &EndlessPlank::lineBox);
    f("dustParticles", &EndlessPlank::dustParticles);
    f("fallingTime", &EndlessPlank::fallingTime);
    f("breakStartBeforeDrop", &EndlessPlank::breakStartBeforeDrop);
    f("chanceForslowBreak", &EndlessPlank::chanceForslowBreak);
}

void EndlessPlank::Awake() {
    std::vector<engine::MeshRenderer*> found;
    GetComponentsInChildren<engine::MeshRenderer>(found, true);
    renderers_.reserve(found.size());
    for (engine::MeshRenderer* r : found) renderers_.emplace_back(r);
    // The authored scale is kept because SetOnLine multiplies from it each time; scaling the
    // look's current value would compound with every reuse.
    if (const engine::Transform* l = look.Get()) lookScale_ = l->LocalScale();
    // The dust's particles are made now, with the piece, not at its first break on the road.
    if (engine::ParticleSystem* dust = dustParticles.Get()) {
        dust->Play();
        dust->Stop();
        dust->Clear();
    }
    SetDust(false);
    PlaceBoxes();
}

EndlessRandom& EndlessPlank::Draws() {
    if (EndlessRoadCreator* road = EndlessRoadCreator::Instance) return road->PlankRandom();
    return ownDraws_;
}

// ---- the piece ----------------------------------------------------------------------

void EndlessPlank::SetKindScale(const Vector3& kindScale) {
    kindScale_ = kindScale;
    if (engine::BoxCollider* b = box.Get()) b->transform().SetLocalScale(kindScale);
    if (engine::BoxCollider* b = lineBox.Get()) b->transform().SetLocalScale(Vector3::Scale(kindScale, {1, 1, 2}));
    SetOnLine(onLine_);
}

void EndlessPlank::SetOnLine(bool line) {
    onLine_ = line;
    if (engine::Transform* l = look.Get()) {
        // With an authored look of (1, 1, 1) and a kind scale of (2, 1, 3), an arc piece gets (2,
        // 1, 3) and a line piece (2, 1, 6).
        l->SetLocalScale(Vector3::Scale(Vector3::Scale(lookScale_, kindScale_), {1, 1, line ? 2.0f : 1.0f}));
    }
    PlaceBoxes();
}

void EndlessPlank::SetLayerOf(engine::BoxCollider* collider, int layer) {
    if (collider && collider->gameObject().Layer() != layer) collider->gameObject().SetLayer(layer);
}

void EndlessPlank::PlaceBoxes() {
    engine::BoxCollider* used = onLine_ ? lineBox.Get() : box.Get();
    engine::BoxCollider* unused = onLine_ ? box.Get() : lineBox.Get();
    // Moving a box and changing its layer keep its shape; the unused one
    // waits far below, out of reach of the wheels' rays.
    if (used) {
        used->transform().SetLocalPosition(Vector3::zero());
        SetLayerOf(used, shown_ ? GameLayers::Platform : IdleLayer);
    }
    if (unused) {
        unused->transform().SetLocalPosition({0, -ParkDepth, 0});
        SetLayerOf(unused, IdleLayer);
    }
}

void EndlessPlank::Show() {
    shown_ = true;
    for (const auto& r : renderers_)
        if (engine::MeshRenderer* renderer = r.Get()) renderer->enabled = true;
    PlaceBoxes();
}

void EndlessPlank::Park(const Vector3& at) {
    shown_ = false;
    for (const auto& r : renderers_)
        if (engine::MeshRenderer* renderer = r.Get()) renderer->enabled = false;
    SetDust(false);
    // The rotation is cleared as well, since a fallen plank arrives here tumbled.
    transform().SetPositionAndRotation(Vector3(at.x, -ParkDepth, at.z), engine::Quaternion::identity());
    PlaceBoxes();
}

void EndlessPlank::SetDust(bool on) {
    engine::ParticleSystem* dust = dustParticles.Get();
    if (!dust) return;
    if (on && !dust->isPlaying()) dust->Play();
    if (!on && dust->isPlaying()) {
        dust->Stop();
        dust->Clear();
    }
}

// ---- the countdown ------------------------------------------------------------------

void EndlessPlank::SetOwner(EndlessRoadGapManager* owner) { owner_ = owner; }

bool EndlessPlank::IsOwnedBy(const EndlessRoadGapManager* stretch) const { return stretch && owner_.Get() == stretch; }

// Both draws are made on every call, so the plank stream moves on by two whatever the outcome.
// With a dropChance of 0.7, a draw of 0.8 leaves the plank standing and one of 0.5 lets it fall.
// The timer isn't reset here: it relies on DropEnded having put it back to 0.
void EndlessPlank::SetCountdown(float time, float dropChance) {
    EndlessRandom& draws = Draws();
    dropping = false;
    dropTime = time;
    startCountdown = true;
    notDropping = draws.Value() > dropChance;
    slowBreak = draws.Value() < chanceForslowBreak;
    breaking = false;
}

void EndlessPlank::Drop() {
    // A plank that never got its countdown would wait for one for ever,
    // and its piece would never come back to the road: it drops now.
    if (!startCountdown) {
        startCountdown = true;
        dropTime = 0;
        timer = 0;
        dropping = false;
    }
    allDrop = true;
    // This cuts the fall short: from -0.2 the timer goes to -4.2, so with a fallingTime of 5 about
    // 0.8 s remain instead of 4.8. A countdown still running isn't shortened.
    droppingTimer -= 4;
}

void EndlessPlank::ResetMovings() {
    breaking = false;
    SetDust(false);
}

void EndlessPlank::DropEnded() {
    dropping = false;
    allDrop = false;
    startCountdown = false;
    slowBreak = false;
    breaking = false;
    fullyDropped = true;
    droppingTimer = -0.2f;
    fallspeedTimer = -0.2f;
    timer = 0;
    // Finished: no stretch may order it about until one takes it again.
    owner_.Reset();
    Park(transform().Position());
}

void EndlessPlank::Update() {
    if (!startCountdown) return;
    const float dt = engine::Time::DeltaTime();
    if (!dropping) {
        timer -= dt;
        if (timer < -dropTime) {
            dropping = true;
        } else if (!notDropping) {
            // The break shows in the last 0.8 s before the drop, a slow one in the last 1.6 s.
            const float lead = slowBreak ? 2 * breakStartBeforeDrop : breakStartBeforeDrop;
            // With a dropTime of 3 and a lead of 0.8 the dust starts once the timer passes -2.2.
            // For a dropTime shorter than the lead the condition holds from the start.
            if (timer - lead < -dropTime && !breaking) {
                breaking = true;
                SetDust(true);
            }
        }
        return;
    }
    // Standing planks run this timer too, which is how they end: from -0.2 to -5 takes 4.8 s.
    if (droppingTimer < -fallingTime) {
        DropEnded();
        return;
    }
    if (!notDropping || allDrop) {
        fallspeedTimer -= dt;
        droppingTimer -= dt;
        // 2 units/s at first, 10 units/s faster every second.
        const float speed = -10 * fallspeedTimer;
        engine::Transform& t = transform();
        t.SetPosition(t.Position() + Vector3(0, -dt * speed, 0));
        // The tumble begins 0.8 s into the fall, at 10 units/s. It pitches on in the direction the
        // plank already leans, with a random roll redrawn each frame.
        if (fallspeedTimer < -1) {
            const float sign = t.Rotation().x < 0 ? -1.0f : 1.0f;
            const float r = Draws().Range(-1.0f, 1.0f);
            t.Rotate(Vector3(speed * sign * dt, 0, speed * r * dt), engine::Space::Self);
        }
    } else {
        droppingTimer -= dt;
    }
}
