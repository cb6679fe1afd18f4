/*
 * Keeps the living particles packed at the front of one buffer, and ages, moves and emits them.
 * Activation enters the system in its world's registry, seeds its random sequence and may start it
 * playing. Simulate then moves what lives before it emits what the clock calls for, cutting the
 * step into windows that EmitOverWindow turns into single EmitOne calls. Direct Emit calls end in
 * EmitOne too, but leave the clock alone. Simulate does not resize the buffer, so a changed
 * maxParticles waits for the next call that does, such as Emit, and a full buffer drops new
 * particles.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/SameBits.h"
#include "engine/particles/ParticleRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

constexpr float kGravity = -9.81f;
// A frame longer than this many cycles only re-arms bursts this often; the rest is skipped.
constexpr int kMaxCyclesPerStep = 8;

}  // namespace

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
    f("main", &ParticleSystem::main);
    f("emission", &ParticleSystem::emission);
    f("shape", &ParticleSystem::shape);
    f("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    f("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    f.Method("Play", &ParticleSystem::Play);
    f.Method("Stop", &ParticleSystem::Stop);
    f.Method("Clear", &ParticleSystem::Clear);
    f.Method("Emit", &ParticleSystem::Emit);
}

namespace {

ParticleRegistry& RegistryOf(const ParticleSystem& system) {
    return World::Of(system).EnsureSystem<ParticleRegistry>();
}

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::Active(World& world) {
    return world.EnsureSystem<ParticleRegistry>().systems.Items();
}

const std::vector<ParticleSystem*>& ParticleSystem::Active() {
    // A static empty list gives the returned reference something lasting to point at when there is
    // no world.
    static const std::vector<ParticleSystem*> none;
    World* world = World::TryCurrent();
    return world ? Active(*world) : none;
}

void ParticleSystem::OnAttached() { RegistryOf(*this).systems.Expect(); }

void ParticleSystem::OnDetached() { RegistryOf(*this).systems.Forget(); }

void ParticleSystem::OnActivated() {
    ParticleRegistry& registry = RegistryOf(*this);
    registry.systems.Add(*this, activePlace_);
    // Every activation takes a new seed, so an object switched off and on again gets another
    // sequence.
    random_ = Random(registry.NextSeed());
    if (main.playOnAwake) {
        Clear();
        // Play does nothing while this is set, so it is cleared first to force a restart from time
        // 0.
        playing_ = false;
        Play();
    }
}

void ParticleSystem::OnDeactivated() {
    RegistryOf(*this).systems.Remove(*this, activePlace_);
    playing_ = false;
    emitting_ = false;
    Clear();
}

// Matches the buffer to maxParticles, a negative one counting as 0. Shrinking cuts off the
// particles at the end of the buffer, whatever their age.
void ParticleSystem::EnsureCapacity() {
    const auto wanted = static_cast<std::size_t>(std::max(main.maxParticles, 0));
    if (particles_.size() != wanted) {
        particles_.resize(wanted);
        count_ = std::min(count_, static_cast<int>(wanted));
    }
}

// With 2 of 5 seconds left the age is 0.6. A particle without a lifetime counts as fully aged,
// which also avoids dividing by zero.
float ParticleSystem::AgeOf(const Particle& p) {
    return p.startLifetime > 0.0f ? Mathf::Clamp01(1.0f - p.remainingLifetime / p.startLifetime) : 1.0f;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const Color tint = colorOverLifetime.Evaluate(AgeOf(p));
    return Color(p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a);
}

float ParticleSystem::SizeOf(const Particle& p) const { return p.size * sizeOverLifetime.Evaluate(AgeOf(p)); }

void ParticleSystem::Play() {
    if (playing_) return;
    EnsureCapacity();
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    pendingEmission_ = 0.0;
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int count) {
    EnsureCapacity();
    // Stopping at a full buffer keeps a huge count from looping on for nothing.
    for (int i = 0; i < count && count_ < static_cast<int>(particles_.size()); ++i) EmitOne();
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    EnsureCapacity();
    for (int i = 0; i < count && count_ < static_cast<int>(particles_.size()); ++i) EmitOne(&params);
}

void ParticleSystem::EmitOne(const EmitParams* params) {
    if (count_ >= static_cast<int>(particles_.size())) return;
    Vector3 position;
    Vector3 direction = Vector3::forward();
    if (shape.enabled) {
        if (shape.shapeType == ParticleShapeType::Sphere) {
            direction = random_.NextOnUnitSphere();
            // Place and direction share one vector, so the particle flies straight away from the
            // centre.
            position = direction * (shape.radius * random_.NextValue());
        } else {
            const Vector2 disk = random_.NextInsideUnitCircle();
            const float tilt = ConeTilt();
            // With radius 2 and angle 45, the disk point (1, 0) starts at (2, 0, 0) and flies
            // along (1, 0, 1), which is 45 degrees off the axis.
            position = Vector3(disk.x * shape.radius, disk.y * shape.radius, 0.0f);
            // Particles at the rim lean out by the full angle, the centre goes straight.
            direction = Vector3(disk.x * tilt, disk.y * tilt, 1.0f).Normalized();
        }
    }
    const float speed = params && params->startSpeed ? *params->startSpeed : main.startSpeed;
    Vector3 velocity = direction * speed;
    const bool world = main.simulationSpace == ParticleSimulationSpace::World;
    if (world && IsAwake()) {
        const Transform& t = transform();
        position = t.TransformPoint(position);
        velocity = t.TransformDirection(velocity);
    }
    // The added velocity comes in world axes; a local particle needs it in the system's own axes,
    // since its velocity is kept in those.
    if (params) {
        const Vector3 added =
            world || !IsAwake() ? params->addedVelocity : transform().InverseTransformDirection(params->addedVelocity);
        velocity += added;
    }
    const float lifetime = params && params->startLifetime ? *params->startLifetime : main.startLifetime;
    // The check at the top guarantees this slot exists; taking the one after the last living
    // particle keeps them packed.
    Particle& p = particles_[static_cast<std::size_t>(count_++)];
    p.position = position;
    p.velocity = velocity;
    p.color = params && params->startColor ? *params->startColor : main.startColor;
    p.size = params && params->startSize ? *params->startSize : main.startSize;
    p.startLifetime = lifetime;
    p.remainingLifetime = lifetime;
}

float ParticleSystem::ConeTilt() {
    // Worked out again only when the angle's bits change: a cone emitter's particles all share it.
    if (!tiltKept_ || !SameBits(shape.angle, tiltAngle_)) {
        tiltAngle_ = shape.angle;
        // The clamp stops short of 90 degrees, where the tangent has no finite value.
        tilt_ = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        tiltKept_ = true;
    }
    return tilt_;
}

// Emits what falls between two times of one cycle. The fraction is carried over: at 10 per second
// a window of 0.25 s owes 2.5, so two particles come now and 0.5 waits for the next window.
void ParticleSystem::EmitOverWindow(float from, float to) {
    if (!emission.enabled) return;
    pendingEmission_ += static_cast<double>(std::max(emission.rateOverTime, 0.0f)) * (to - from);
    while (pendingEmission_ >= 1.0) {
        // Paid off even if the buffer is full, so particles that found no room are lost rather
        // than emitted later.
        pendingEmission_ -= 1.0;
        EmitOne();
    }
    for (const ParticleBurst& burst : emission.bursts) {
        // The start counts and the end does not, so a burst on the border of two windows fires
        // once, and one at time 0 fires as each cycle begins.
        if (burst.time >= from && burst.time < to) {
            for (int i = 0; i < burst.count; ++i) EmitOne();
        }
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    // Nothing to age and nothing to emit: the step would change nothing.
    if (deltaTime <= 0.0f || (count_ == 0 && !emitting_ && !playing_)) return;
    // Gravity acts along y of the simulation space, which for local particles is the system's own
    // y axis.
    const Vector3 gravity(0.0f, kGravity * main.gravityModifier * deltaTime, 0.0f);
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.remainingLifetime -= deltaTime;
        if (p.remainingLifetime <= 0.0f) {
            // The last living particle fills the gap and `i` stays put, so that one is still aged
            // in this step. Particle order is therefore not kept.
            p = particles_[static_cast<std::size_t>(--count_)];
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * deltaTime;
        ++i;
    }

    // Emission comes after the move, so new particles are not aged or moved until the next step.
    if (emitting_) {
        const float duration = std::max(main.duration, 0.0001f);
        float remaining = deltaTime;
        // A step may cross the end of a cycle: with duration 5, time 4.5 and a step of 1, the
        // windows are 4.5 to 5 and then 0 to 0.5.
        for (int cycle = 0; cycle < kMaxCyclesPerStep && remaining > 0.0f && emitting_; ++cycle) {
            const float end = std::min(time_ + remaining, duration);
            // A rest of the frame too small to move the clock: every further cycle would be this same
            // empty window, which emits nothing while the rate is finite (0 times a rate adds 0).
            if (end == time_ && time_ < duration && std::isfinite(emission.rateOverTime)) break;
            EmitOverWindow(time_, end);
            remaining -= end - time_;
            time_ = end;
            if (time_ >= duration) {
                if (main.looping) {
                    time_ = 0.0f;
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    // A system that does not loop counts as playing until its last particle has died; Stop has
    // already cleared the flag itself.
    if (playing_ && !emitting_ && count_ == 0) playing_ = false;
}

}  // namespace engine
