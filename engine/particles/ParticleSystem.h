#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/math/Random.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleColorOverLifetimeModule.h"
#include "engine/particles/ParticleEmissionModule.h"
#include "engine/particles/ParticleMainModule.h"
#include "engine/particles/ParticleShapeModule.h"
#include "engine/particles/ParticleSizeOverLifetimeModule.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldLimit.h"

namespace engine {

template <class T>
class Fields;
class World;

/// Emits and moves particles; the ParticleSystemManager advances every
/// active one each frame in scaled time. The buffer holds maxParticles and
/// is sized when the system starts playing (or emits first), never per frame.
/// Activating the object restarts it when playOnAwake is set; deactivating
/// clears it.
class ParticleSystem : public Component {
public:
    /// The ranges data may give its numbers (checked when a file is read).
    static constexpr FieldLimit Limits[] = {
        {"main.maxParticles", 0, 10000}, {"main.duration", 0, 1e4},      {"main.startLifetime", 0, 1e4},
        {"main.startSize", 0, 1e4},      {"main.startSpeed", -1e5, 1e5}, {"emission.rateOverTime", 0, 1e4},
        {"shape.radius", 0, 1e4},
    };
    static void Describe(Fields<ParticleSystem>& f);

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleColorOverLifetimeModule colorOverLifetime;
    ParticleSizeOverLifetimeModule sizeOverLifetime;

    /// A particle's share of its life gone, 0 at birth to 1 at death.
    static float AgeOf(const Particle& p);
    /// What a particle looks like now: its start colour and size as the over-life modules change them.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    /// Starts a cycle (from 0) unless it is already playing; living particles stay.
    void Play();
    /// Stops emitting; the living particles live out their lifetimes.
    void Stop();
    /// Removes every particle at once.
    void Clear();
    /// Emits `count` particles now, playing or not (up to maxParticles).
    void Emit(int count);
    /// What one call to Emit may set otherwise than the main module does.
    struct EmitParams {
        std::optional<float> startSize, startLifetime, startSpeed;
        std::optional<Color> startColor;
        /// Added to each particle's velocity, in world axes: what an emitter on a moving body hands on.
        Vector3 addedVelocity;
    };
    void Emit(const EmitParams& params, int count);
    /// Advances by `deltaTime` seconds: ages, moves, emits.
    void Simulate(float deltaTime);

    /// Playing until stopped, or (not looping) until the cycle ended and the last particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return count_; }
    /// Seconds into the current cycle.
    float time() const { return time_; }
    /// The living particles, in simulationSpace.
    std::span<const Particle> Particles() const { return {particles_.data(), static_cast<std::size_t>(count_)}; }

    /// The systems on active objects of a world, in activation order (null
    /// entries for those that stop while the list is read).
    static const std::vector<ParticleSystem*>& Active(World& world);
    /// Those of the current world; none without one.
    static const std::vector<ParticleSystem*>& Active();

    /// Sizes the particle storage now, as the first play or activation would: a system made hidden with a level
    /// then plays during it without allocating.
    void ReserveParticles() { EnsureCapacity(); }

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void EnsureCapacity();
    void EmitOne(const EmitParams* params = nullptr);
    void EmitOverWindow(float from, float to);
    /// How far a cone's rim particles lean out: the tangent of its clamped angle.
    float ConeTilt();

    std::vector<Particle> particles_;
    int count_ = 0;
    float time_ = 0.0f;
    double pendingEmission_ = 0.0;
    bool playing_ = false;
    bool emitting_ = false;
    int activePlace_ = -1;  ///< in the world's particle registry
    Random random_{1};
    float tiltAngle_ = 0.0f;  ///< the angle tilt_ was worked out for
    float tilt_ = 0.0f;
    bool tiltKept_ = false;
};

}  // namespace engine
