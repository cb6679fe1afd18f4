#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Template;
class Transform;
}  // namespace engine
class CarController;
class CarFlips;
class IFlipCoin;

/// The particle effects of one car in a level: wheel dust (plain or desert),
/// exhaust flames while the gas is down, speed lines for the player's car at
/// speed, the coins a flip throws out, and the electricity death. Effect
/// objects come from the shared templates and sit under mounts of the model.
class CarEffectController final : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarEffectController>& f);

    engine::Ref<engine::Transform> FlipEffectParent, SpeedLinesParent, DustParent, DesertDustParent,
        ElectricityDeathParent, ExhaustFlamesParent;
    bool useBetterDustLogic = false;
    float dustRate = 20;
    float FlipCoinEffectDuration = 0.4f;
    float SpeedLinesOnSpeedKMH = 100;
    float SpeedLinesMaxSpeedKMH = 150;
    float SpeedLinesEmissionSpeedMin = 20, SpeedLinesEmissionSpeedMax = 50;
    float SpeedLinesEmissionRateMin = 20, SpeedLinesEmissionRateMax = 35;
    /// Ours: the burst each rear dust emitter throws on a hard landing (particles at full strength).
    int LandingDustBurst = 30;
    /// Its puffs: start size (metres), life (seconds), the speed they burst out at and their colour,
    /// thicker than the running dust so the cloud reads on any road.
    float LandingDustSize = 2.0f;
    float LandingDustLifetime = 1.0f;
    float LandingDustSpeed = 3.0f;
    engine::Color LandingDustColor{0.64f, 0.58f, 0.5f, 0.85f};
    /// The share of the car's velocity the puffs keep, so the cloud rolls on
    /// from the wheels instead of being left behind at speed.
    float LandingDustFollow = 0.8f;

    engine::Ref<CarController> carController;
    std::vector<engine::Ref<engine::ParticleSystem>> dustParticles, desertDustParticles;
    bool isItDesertDust = false;
    engine::Ref<engine::GameObject> exhaustFlames;
    std::vector<engine::Ref<engine::ParticleSystem>> exhaustParticleSystems;
    std::vector<float> exhaustParticleSystemEmissionRates;
    bool exhaustFlamesInitialized = false;
    bool gasDown = false;
    engine::Ref<engine::GameObject> speedLines;
    engine::Ref<engine::ParticleSystem> speedLinesSystem;
    engine::Ref<engine::Transform> speedLinesTransform;
    bool isSpeedLineEffectInitialized = false;
    bool isSpeedLinesOverrided = false;
    engine::Vector3 overridedSpeedLinesDirection;
    float speedLinesTimer = 0;
    bool shoudReset = false;
    engine::Ref<CarFlips> flips;
    engine::Ref<engine::GameObject> flipEffect;

    void StopAllEffects();
    void SetElectricityDeathEffect();
    void OverrideSpeedlines(const engine::Vector3& direction);
    void OnExhaustFlamesCreated() { InitializeExhaustFlames(); }
    void OnFlip(bool isBackflip, int degree);
    /// Ours: a hard landing throws dust from the rear emitters.
    void OnJumpLanded(float force01);

    /// Emission rate of one emitter under the first dust rule.
    struct DustInput {
        bool rearOnGround = false;
        bool burnout = false;
        bool desert = false;
        bool onSand = false;
        bool gasOrBrake = false;
        float speed = 0;
    };
    static float EmitterRate(float rate, const DustInput& in);

    void UpdateFlames();
    void UpdateDust();
    void UpdateDust2();
    void UpdateSpeedLines(float dt);
    /// The speed-line rule for a car going at `velocity`, with a wheel in the air or not.
    void ApplySpeedLines(const engine::Vector3& velocity, bool wheelInAir, float dt);
    /// The first flip coin and its copies, once made.
    const std::vector<engine::Ref<engine::GameObject>>& FlipCoinObjects() const { return coinObjects_; }
    /// Makes the effects now, for a car about to wait hidden until it wakes (a police car): its
    /// start at the wake then instantiates and reserves nothing.
    void PrepareHidden();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    /// The effects' objects made and gathered (once): the flip coins, the dust, the exhaust flames.
    void Prepare();
    /// Room in every particle system of the car's hierarchy, made while hidden or not.
    void ReserveAllParticles();
    bool prepared_ = false;
    bool started_ = false;
    void InitializeExhaustFlames();
    void CreateSpeedLines();
    /// What the effects of a frame read of the car. The brake is read when first asked for, as
    /// the player's pedal is read only when the rules need it.
    struct CarReading {
        const CarController* car = nullptr;
        bool gas = false, rearOnGround = false;
        engine::Vector3 velocity;
        float speed = 0;
        bool Brake() const;

    private:
        mutable signed char brake_ = -1;
    };
    static CarReading Read(const CarController& car);
    void UpdateFlames(const CarReading& r);
    void UpdateDust(const CarReading& r);
    void UpdateDust2(const CarReading& r);
    void UpdateSpeedLines(const CarReading& r, float dt);
    void UpdateParticles(const CarReading& r, std::vector<engine::Ref<engine::ParticleSystem>>& group, float rate,
                         bool burnout);
    void UpdateParticles2(const CarReading& r, std::vector<engine::Ref<engine::ParticleSystem>>& group, bool desert);
    static engine::GameObject* CreateUnder(const engine::Template* t, engine::Transform* parent);
    static void Collect(engine::Transform* parent, std::vector<engine::Ref<engine::ParticleSystem>>& out);
    static void Show(engine::Transform* t, bool shown);
    /// A flip's coins, launched one every `step` seconds; several flips' bursts run side by side. Kept in fixed
    /// storage, not as routines: a flip during a level allocates nothing.
    struct CoinBurst {
        int amount = 0;
        int launched = 0;
        float step = 0;
        float elapsed = 0;
        std::int64_t startFrame = 0;  ///< its first coins went in this frame; the next go from the next frame on
    };
    static constexpr int MostBursts = 8;
    /// Launches the coins of `burst` that fell due; false once it has launched them all (or stopped).
    bool LaunchDueCoins(CoinBurst& burst);
    void UpdateCoinBursts(float dt);
    CoinBurst bursts_[MostBursts];
    int burstCount_ = 0;

    std::vector<engine::Ref<engine::GameObject>> coinObjects_;
    /// The first coin's three copies, made hidden with the car and handed over on the first flip.
    std::vector<engine::Ref<engine::GameObject>> spareCoins_;
    engine::Subscription flipped_, landed_;
};
