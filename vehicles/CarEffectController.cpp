/*
 * Drives one car's visual effects by switching effect objects on and off and writing emission
 * rates into their particle systems. Prepare makes and gathers the coins, dust and exhaust flames
 * once, either early through PrepareHidden or from Start, and subscribes to the flip and landing
 * events. From then on Update takes one reading of the car per frame and hands it to the flame,
 * dust and speed-line rules, while flips and landings arrive as events. Coin bursts begin in
 * OnFlip and are carried on by later Updates. The handlers ignore events until Start has set
 * started_.
 */
#include "vehicles/CarEffectController.h"

#include <algorithm>

#include "core/ExtensionMehtods.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/ILevelRun.h"
#include "core/SoundController.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "vehicles/CarController.h"
#include "vehicles/CarFlips.h"
#include "vehicles/IFlipCoin.h"

using engine::ParticleSystem;
using engine::Transform;

namespace {
// A burst may launch more coins than this: coin i uses object i % 4, so the fifth coin triggers
// the first object again.
constexpr int kFlipCoins = 4;
constexpr int kMostCoinsPerFlip = 16;
// Effects play in a running level, not on the garage's or the menu's cars.
bool InALevelRun() { return ILevelRun::Instance && !(GameManager::Instance && GameManager::Instance->IsGarageOpen); }
}  // namespace

// Lists the mounts and tuning values; state built at run time, such as the gathered particle lists
// and the timers, stays out.
void CarEffectController::Describe(engine::Fields<CarEffectController>& f) {
    using C = CarEffectController;
    f("FlipEffectParent", &C::FlipEffectParent);
    f("SpeedLinesParent", &C::SpeedLinesParent);
    f("DustParent", &C::DustParent);
    f("DesertDustParent", &C::DesertDustParent);
    f("ElectricityDeathParent", &C::ElectricityDeathParent);
    f("ExhaustFlamesParent", &C::ExhaustFlamesParent);
    f("useBetterDustLogic", &C::useBetterDustLogic);
    f("dustRate", &C::dustRate);
    f("FlipCoinEffectDuration", &C::FlipCoinEffectDuration);
    f("SpeedLinesOnSpeedKMH", &C::SpeedLinesOnSpeedKMH);
    f("SpeedLinesMaxSpeedKMH", &C::SpeedLinesMaxSpeedKMH);
    f("SpeedLinesEmissionSpeedMin", &C::SpeedLinesEmissionSpeedMin);
    f("SpeedLinesEmissionSpeedMax", &C::SpeedLinesEmissionSpeedMax);
    f("SpeedLinesEmissionRateMin", &C::SpeedLinesEmissionRateMin);
    f("SpeedLinesEmissionRateMax", &C::SpeedLinesEmissionRateMax);
    f("LandingDustBurst", &C::LandingDustBurst);
    f("LandingDustSize", &C::LandingDustSize);
    f("LandingDustLifetime", &C::LandingDustLifetime);
    f("LandingDustSpeed", &C::LandingDustSpeed);
    f("LandingDustColor", &C::LandingDustColor);
    f("LandingDustFollow", &C::LandingDustFollow);
}

// Returns null when the template or the mount is missing, so callers can pass on whatever they
// have and test the result alone.
engine::GameObject* CarEffectController::CreateUnder(const engine::Template* t, Transform* parent) {
    if (!t || !parent) return nullptr;
    engine::GameObject* go = engine::World::Current().Instantiate(*t, parent);
    if (go) ExtensionMehtods::ResetLocalData(go->transform());
    return go;
}

// Replaces the old contents of the list, so gathering twice gives no duplicates. A null parent
// leaves it empty, and the loops over it then do nothing.
void CarEffectController::Collect(Transform* parent, std::vector<engine::Ref<ParticleSystem>>& out) {
    out.clear();
    if (!parent) return;
    std::vector<ParticleSystem*> found;
    parent->gameObject().GetComponentsInChildren(found, true);
    for (ParticleSystem* p : found) out.emplace_back(p);
}

void CarEffectController::Show(Transform* t, bool shown) {
    if (t) t->gameObject().SetActive(shown);
}

void CarEffectController::OnEnable() { StopAllEffects(); }

// Hides the groups without touching emission rates or particle lists. exhaustFlames refers to the
// object of ExhaustFlamesParent itself, so both branches hide the same thing; the second serves
// the time before InitializeExhaustFlames has set the reference.
void CarEffectController::StopAllEffects() {
    Show(DustParent.Get(), false);
    Show(DesertDustParent.Get(), false);
    if (engine::GameObject* g = exhaustFlames.Get())
        g->SetActive(false);
    else
        Show(ExhaustFlamesParent.Get(), false);
    if (engine::GameObject* s = speedLines.Get()) s->SetActive(false);
    if (engine::GameObject* c = flipEffect.Get()) c->SetActive(false);
}

// Leaves started_ false, so a car that waits after this call is already subscribed but does not
// react to flips or landings until its Start runs.
void CarEffectController::PrepareHidden() {
    if (!InALevelRun() || prepared_) return;
    Prepare();
    ReserveAllParticles();
}

// The flag is set before the work, so a second call returns at once even if a template or mount
// was absent the first time. Start relies on this when PrepareHidden came first.
void CarEffectController::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    const GameData* data = GameData::Instance;
    // Flip coins: the first now, hidden, its copies on the first flip.
    if (engine::GameObject* coin = CreateUnder(data ? data->GetCoinTemplate() : nullptr, FlipEffectParent.Get())) {
        // The collider has to go at once, because the copies are made from this coin a few lines
        // further on and would otherwise carry a box of their own.
        if (auto* box = coin->GetComponent<engine::BoxCollider>()) engine::World::Current().DestroyImmediate(box);
        flipEffect = coin;
        // While this list holds exactly one coin, OnFlip knows that the copies have not joined
        // yet; that is why they wait in spareCoins_ instead.
        coinObjects_.emplace_back(coin);
        coin->SetActive(false);
        // Its copies come into play on the first flip; made now, so that the flip instantiates nothing.
        coinObjects_.reserve(kFlipCoins);
        for (int i = 1; i < kFlipCoins; ++i)
            spareCoins_.emplace_back(engine::World::Current().Instantiate(*coin, FlipEffectParent.Get()));
    }
    Transform* dust = DustParent.Get();
    Transform* desert = DesertDustParent.Get();
    // The first two children of each mount are the emitter points. A mount with a single child
    // gets one emitter, and an empty one gets none.
    for (int i = 0; i < 2; ++i) {
        if (desert && i < desert->ChildCount())
            CreateUnder(data ? data->GetDesertDustTemplate() : nullptr, desert->GetChild(i));
        if (dust && i < dust->ChildCount()) CreateUnder(data ? data->GetDustTemplate() : nullptr, dust->GetChild(i));
    }
    // Gathering must follow the loop above, or the systems just created would be absent from the
    // lists that the dust rules and the landing burst write to.
    Collect(dust, dustParticles);
    Collect(desert, desertDustParticles);
    InitializeExhaustFlames();
    // Heard from its start on, as if subscribed there.
    flips = GetComponent<CarFlips>();
    if (CarFlips* f = flips.Get())
        flipped_ = f->OnFlip.Add([this](bool back, int degree) {
            if (started_) OnFlip(back, degree);
        });
    carController = GetComponent<CarController>();
    if (CarController* car = carController.Get())
        landed_ = car->OnJumpLanded.Add([this](float force) {
            if (started_) OnJumpLanded(force);
        });
}

// Starts at the root of the hierarchy, not at this object, so particle systems elsewhere on the
// car are given their room as well.
void CarEffectController::ReserveAllParticles() {
    // The effects start hidden: their particle storage is made now, not when they first show during the run.
    std::vector<ParticleSystem*> systems;
    transform().Root().gameObject().GetComponentsInChildren(systems, true);
    for (ParticleSystem* system : systems) system->ReserveParticles();
}

void CarEffectController::Start() {
    if (!InALevelRun()) {
        StopAllEffects();
        SetEnabled(false);
        return;
    }
    // Has to be read before Prepare, which sets prepared_ itself; afterwards the two cases could
    // not be told apart.
    const bool preparedHidden = prepared_;
    Prepare();
    started_ = true;
    // The level counts as desert if either object exists in the scene. This is looked up once, so
    // the choice holds for the whole run; sand under the car is checked separately by the dust
    // rules.
    isItDesertDust = engine::GameObject::Find("Cliff_Obelisk") || engine::GameObject::Find("Cactus");
    Show(DesertDustParent.Get(), isItDesertDust);
    Show(DustParent.Get(), !isItDesertDust);
    if (useBetterDustLogic) UpdateDust2();

    // Needs the carController that Prepare looked up. Other cars get no speed lines here, and
    // ApplySpeedLines returns early for them.
    if (carController && carController->IsPlayer) CreateSpeedLines();
    // Made while hidden, the systems have their room already, unless speed lines came now.
    if (!preparedHidden || isSpeedLineEffectInitialized) ReserveAllParticles();
}

// The flag is set only after the object was made, so a call that failed for want of a template or
// mount can be repeated later, for instance by OverrideSpeedlines.
void CarEffectController::CreateSpeedLines() {
    if (isSpeedLineEffectInitialized) return;
    const GameData* data = GameData::Instance;
    engine::GameObject* lines = CreateUnder(data ? data->GetSpeedLinesTemplate() : nullptr, SpeedLinesParent.Get());
    if (!lines) return;
    isSpeedLineEffectInitialized = true;
    speedLines = lines;
    if (auto* system = lines->GetComponentInChildren<ParticleSystem>(true)) {
        speedLinesSystem = system;
        speedLinesTransform = &system->transform();
        system->transform().SetLocalPosition(engine::Vector3::zero());
        system->transform().SetLocalRotation(engine::Quaternion::Euler(0, -180, 90));
    }
    lines->SetActive(false);
}

// Records each flame's emission rate as it stands, so that UpdateFlames can bring it back after
// writing zero. It must therefore run before UpdateFlames has zeroed the rates. Rates and systems
// share an index, and both lists have to be rebuilt together.
void CarEffectController::InitializeExhaustFlames() {
    Transform* group = ExhaustFlamesParent.Get();
    if (!group) return;
    exhaustFlames = &group->gameObject();
    Collect(group, exhaustParticleSystems);
    if (exhaustParticleSystems.empty()) return;
    exhaustParticleSystemEmissionRates.clear();
    for (const auto& p : exhaustParticleSystems) exhaustParticleSystemEmissionRates.push_back(p->emission.rateOverTime);
    exhaustFlamesInitialized = true;
}

void CarEffectController::Update() {
    // Comes before the check for a car, so coins already in a burst keep launching even when there
    // is no CarController.
    UpdateCoinBursts(engine::Time::DeltaTime());
    const CarController* car = carController.Get();
    if (!car) return;
    // The car is read once for the effects: nothing they do changes its pedals, speed or wheels.
    const CarReading r = Read(*car);
    UpdateFlames(r);
    if (useBetterDustLogic) {
        UpdateDust2(r);
    } else {
        UpdateDust(r);
    }
    UpdateSpeedLines(r, engine::Time::DeltaTime());
}

CarEffectController::CarReading CarEffectController::Read(const CarController& car) {
    CarReading r;
    r.car = &car;
    r.gas = car.IsGasDown();
    r.rearOnGround = car.IsRearWheelOnGround();
    r.velocity = car.Velocity();
    r.speed = r.velocity.Magnitude();
    return r;
}

// The value is -1 until first asked for, then 0 or 1 for the rest of this reading, so every rule
// in the frame sees the same brake state.
bool CarEffectController::CarReading::Brake() const {
    if (brake_ < 0) brake_ = car->IsBrakeDown() ? 1 : 0;
    return brake_ == 1;
}

void CarEffectController::UpdateFlames() {
    if (const CarController* car = carController.Get()) UpdateFlames(Read(*car));
}

// Acts only when the pedal changes. On release the rates drop to zero but the group stays active,
// so flames already emitted can live out their time; on the next press the recorded rates return
// and the systems play again.
void CarEffectController::UpdateFlames(const CarReading& r) {
    engine::GameObject* group = exhaustFlames.Get();
    if (!group || !exhaustFlamesInitialized) return;
    const bool gas = r.gas;
    if (gas == gasDown) return;
    gasDown = gas;
    if (gas) group->SetActive(true);
    for (std::size_t i = 0; i < exhaustParticleSystems.size(); ++i) {
        ParticleSystem* p = exhaustParticleSystems[i].Get();
        if (!p) continue;
        p->emission.rateOverTime = gas ? exhaustParticleSystemEmissionRates[i] : 0.0f;
        if (gas) p->Play();
    }
}

// The cases are tried in order, and each needs the rear wheel on the ground. With a rate of 20, a
// burnout gives 40. In a desert level without burnout the rate is ignored and speed decides: 12
// gives 24. Elsewhere the rate is returned unchanged if a pedal is down or the car is on sand.
float CarEffectController::EmitterRate(float rate, const DustInput& in) {
    if (in.rearOnGround && in.burnout) return 2 * rate;
    if (in.rearOnGround && in.desert && (in.speed > 1 || in.onSand)) return 2 * in.speed;
    if (in.rearOnGround && !in.desert && (in.gasOrBrake || in.onSand)) return rate;
    return 0;
}

void CarEffectController::UpdateParticles(const CarReading& r, std::vector<engine::Ref<ParticleSystem>>& group,
                                          float rate, bool burnout) {
    DustInput in;
    in.rearOnGround = r.rearOnGround;
    in.burnout = burnout;
    // This is the kind of level, not the ground under the wheels. On sand in a level that is not
    // desert, the last case of EmitterRate applies and returns the rate passed in.
    in.desert = isItDesertDust;
    in.onSand = r.car->isOnSand;
    in.gasOrBrake = r.gas || r.Brake();
    in.speed = r.speed;
    const float value = EmitterRate(rate, in);
    for (auto& ref : group)
        if (ParticleSystem* p = ref.Get()) {
            // A rate of zero is what silences a system; nothing here stops it, so particles
            // already out fade by themselves. Play is called only when needed, to start one that
            // is not running.
            p->emission.rateOverTime = value;
            if (value > 0 && !p->isPlaying()) p->Play();
        }
}

void CarEffectController::UpdateDust() {
    if (const CarController* car = carController.Get()) UpdateDust(Read(*car));
}

void CarEffectController::UpdateDust(const CarReading& r) {
    const float speed = r.speed;
    if (r.car->isOnSand) {
        Show(DesertDustParent.Get(), true);
        UpdateParticles(r, dustParticles, 0, false);
        UpdateParticles(r, desertDustParticles, speed < 5 ? 0 : dustRate, false);
    } else if (isItDesertDust) {
        UpdateParticles(r, desertDustParticles, dustRate, false);
    } else {
        // The desert group may still be active from an earlier stretch of sand, so its rate has to
        // be brought to zero here.
        UpdateParticles(r, desertDustParticles, 0, false);
        UpdateParticles(r, dustParticles, speed > 20 ? 0 : dustRate, r.gas && r.Brake());
    }
}

// Called once for each group with the same reading; comparing desert with sandy lets one group
// emit and sets the other to zero. Desert dust needs a speed above 1, plain dust a speed above 5
// and a pedal down. Desert dust at speed 10 gets 20.
void CarEffectController::UpdateParticles2(const CarReading& r, std::vector<engine::Ref<ParticleSystem>>& group,
                                           bool desert) {
    const bool sandy = isItDesertDust || r.car->isOnSand;
    const float speed = r.speed;
    const bool pedal = r.gas || r.Brake();
    float value = 0;
    if (speed > (desert ? 1.0f : 5.0f) && r.rearOnGround && (desert || pedal)) value = 2 * speed;
    // Gas and brake together replace the speed-based value, so a car spinning its wheels on the
    // spot still raises dust: 40 at the default dustRate.
    if (r.gas && r.Brake()) value = 2 * dustRate;
    for (auto& ref : group)
        if (ParticleSystem* p = ref.Get()) {
            p->emission.rateOverTime = desert == sandy ? value : 0.0f;
            if (p->emission.rateOverTime > 0 && !p->isPlaying()) p->Play();
        }
}

void CarEffectController::UpdateDust2() {
    if (const CarController* car = carController.Get()) UpdateDust2(Read(*car));
}

void CarEffectController::UpdateDust2(const CarReading& r) {
    UpdateParticles2(r, desertDustParticles, true);
    UpdateParticles2(r, dustParticles, false);
}

void CarEffectController::UpdateSpeedLines(float dt) {
    if (const CarController* car = carController.Get()) UpdateSpeedLines(Read(*car), dt);
}

void CarEffectController::UpdateSpeedLines(const CarReading& r, float dt) {
    ApplySpeedLines(r.velocity, r.car->IsAnyWheelOnAir(), dt);
}

// Blends speed, opacity and rate by one factor t. With the defaults, 125 km/h lies halfway between
// 100 and 150, so t is 0.5, the start speed 35 and the rate 27.5. Half a second with a wheel in
// the air halves t again to 0.25, giving 27.5 and 23.75.
void CarEffectController::ApplySpeedLines(const engine::Vector3& velocity, bool wheelInAir, float dt) {
    engine::GameObject* lines = speedLines.Get();
    ParticleSystem* system = speedLinesSystem.Get();
    if (!lines || !system || isSpeedLinesOverrided) return;
    // The timer adds up unbroken time with a wheel in the air and fades the lines through the
    // factor below. Past one second they are hidden, until a frame with no wheel in the air resets
    // it.
    if (wheelInAir) {
        speedLinesTimer += dt;
        if (speedLinesTimer > 1.0f) {
            lines->SetActive(false);
            shoudReset = false;
            return;
        }
    } else {
        speedLinesTimer = 0;
    }
    const float kmh = velocity.Magnitude() * 3.6f;
    if (kmh < SpeedLinesOnSpeedKMH) {
        lines->SetActive(false);
        shoudReset = false;
        return;
    }
    lines->SetActive(true);
    // A velocity close to zero has no direction to look along, so the mount then keeps its last
    // rotation.
    if (Transform* parent = SpeedLinesParent.Get(); parent && velocity.SqrMagnitude() > 1e-6f)
        parent->SetRotation(engine::Quaternion::LookRotation(velocity));
    const float span = SpeedLinesMaxSpeedKMH - SpeedLinesOnSpeedKMH;
    // When the maximum is not above the threshold there is no range to divide by, and the lines go
    // straight to full strength.
    const float t = std::clamp(span > 0 ? (kmh - SpeedLinesOnSpeedKMH) / span : 1.0f, 0.0f, 1.0f) *
                    (1 - std::min(speedLinesTimer, 1.0f));
    system->main.startSpeed =
        SpeedLinesEmissionSpeedMin + (SpeedLinesEmissionSpeedMax - SpeedLinesEmissionSpeedMin) * t;
    system->main.startColor = engine::Color(1, 1, 1, t);
    system->emission.rateOverTime =
        SpeedLinesEmissionRateMin + (SpeedLinesEmissionRateMax - SpeedLinesEmissionRateMin) * t;
}

// Puts the lines at their maximum and sets the flag that makes ApplySpeedLines return early, so
// speed and airtime no longer change them. It also creates them if needed, which makes it usable
// on cars that got none in Start.
void CarEffectController::OverrideSpeedlines(const engine::Vector3& direction) {
    CreateSpeedLines();
    isSpeedLinesOverrided = true;
    overridedSpeedLinesDirection = direction;
    Show(SpeedLinesParent.Get(), true);
    if (engine::GameObject* lines = speedLines.Get()) lines->SetActive(true);
    Transform* parent = SpeedLinesParent.Get();
    ParticleSystem* system = parent ? parent->gameObject().GetComponentInChildren<ParticleSystem>(true) : nullptr;
    if (!system) return;
    system->main.startSpeed = SpeedLinesEmissionSpeedMax;
    system->main.startColor = engine::Color::white();
    system->emission.rateOverTime = SpeedLinesEmissionRateMax;
}

// Made at the moment of the call and not in Prepare, so this effect is instantiated during the
// run; each call creates another instance.
void CarEffectController::SetElectricityDeathEffect() {
    const GameData* data = GameData::Instance;
    CreateUnder(data ? data->GetElectricityDeathTemplate() : nullptr, ElectricityDeathParent.Get());
}

void CarEffectController::OnJumpLanded(float force01) {
    const CarController* car = carController.Get();
    if (!car || LandingDustBurst <= 0) return;
    // Every landing that counts throws a cloud; a harder one throws more of it.
    const float share = 0.3f + 0.7f * std::clamp(force01, 0.0f, 1.0f);
    const int count = static_cast<int>(static_cast<float>(LandingDustBurst) * share + 0.5f);
    if (count <= 0) return;
    auto& group = isItDesertDust || car->isOnSand ? desertDustParticles : dustParticles;
    Transform* parent = isItDesertDust || car->isOnSand ? DesertDustParent.Get() : DustParent.Get();
    // In a level without desert, Start hides the desert group, so a landing on sand has to show it
    // before emitting into it.
    Show(parent, true);
    ParticleSystem::EmitParams burst;
    burst.startSize = LandingDustSize;
    burst.startLifetime = LandingDustLifetime;
    burst.startSpeed = LandingDustSpeed;
    burst.startColor = LandingDustColor;
    // Only the run along the ground is handed on: the fall that ended in the landing stops at the road.
    // The ground is the one under the wheel that came down (the car may land tilted).
    engine::Vector3 up = engine::Vector3::up();
    for (const CarController::WheelData& w : car->wheelData)
        if (w.IsOnGround && w.GroundNormal.SqrMagnitude() > 0.5f) {
            up = w.GroundNormal;
            break;
        }
    const engine::Vector3 v = car->Velocity();
    // Subtracts the part of the velocity along the normal, which takes a normal of unit length. On
    // flat ground (20, -8, 0) becomes (20, 0, 0), and a follow share of 0.8 leaves (16, 0, 0).
    burst.addedVelocity = (v - up * engine::Vector3::Dot(v, up)) * LandingDustFollow;
    for (auto& ref : group)
        if (ParticleSystem* p = ref.Get()) p->Emit(burst, count);
}

void CarEffectController::OnFlip(bool, int degree) {
    if (GameManager::Instance && GameManager::Instance->IsEndless) return;
    engine::GameObject* first = flipEffect.Get();
    // True on the first flip alone if a copy joins, since the list then grows past one. Copies are
    // taken from the spares, and a new one is instantiated only where a spare is gone.
    if (first && coinObjects_.size() == 1) {
        for (int i = 1; i < kFlipCoins; ++i) {
            engine::GameObject* copy = i - 1 < static_cast<int>(spareCoins_.size())
                                           ? spareCoins_[static_cast<std::size_t>(i - 1)].Get()
                                           : nullptr;
            if (!copy) copy = engine::World::Current().Instantiate(*first, FlipEffectParent.Get());
            if (!copy) continue;
            ExtensionMehtods::ResetLocalData(copy->transform());
            copy->transform().SetParent(first->transform().Parent(), false);
            coinObjects_.emplace_back(copy);
        }
    }
    CoinBurst burst;
    burst.amount = std::min(CarFlips::GetCoinRewardFromFlip(degree), kMostCoinsPerFlip);
    if (burst.amount <= 0) return;
    // Five coins over 0.4 s are 0.08 s apart. The check above keeps the amount from being zero in
    // this division.
    burst.step = FlipCoinEffectDuration / static_cast<float>(burst.amount);
    burst.startFrame = engine::Time::FrameCount();
    // The first coins go in this frame; the rest in the frames after, from the next frame's update on.
    if (LaunchDueCoins(burst) && burstCount_ < MostBursts) bursts_[burstCount_++] = burst;
}

bool CarEffectController::LaunchDueCoins(CoinBurst& burst) {
    // Coins are due every step seconds; a frame launches all that fell due in it,
    // so the burst ends on time at any frame rate.
    for (; burst.launched < burst.amount && static_cast<float>(burst.launched) * burst.step <= burst.elapsed + 1e-4f;
         ++burst.launched) {
        // Returning false makes the caller drop the burst, so its remaining coins are never
        // launched.
        if (GameManager::Instance && GameManager::Instance->IsEndless) return false;
        const int i = burst.launched;
        const std::size_t slot = static_cast<std::size_t>(i % kFlipCoins);
        if (slot < coinObjects_.size())
            if (engine::GameObject* coin = coinObjects_[slot].Get())
                if (auto* launch = coin->GetComponent<IFlipCoin>()) launch->TriggerFromOutside();
        // Sits outside the slot check, so the sound plays even when there is no coin object; the
        // argument marks the first coin of the burst.
        if (SoundController* sound = SoundController::Instance) sound->PlayCoinSound(i == 0);
    }
    return burst.launched < burst.amount;
}

// Packs the unfinished bursts to the front of the array in place. kept never passes b, so no burst
// is overwritten before it has been read, and the order stays the same.
void CarEffectController::UpdateCoinBursts(float dt) {
    int kept = 0;
    const std::int64_t frame = engine::Time::FrameCount();
    for (int b = 0; b < burstCount_; ++b) {
        CoinBurst burst = bursts_[b];
        // A burst begun in this same frame has already launched its first coins, so it is kept as
        // it is; adding dt now would run it a frame ahead.
        if (burst.startFrame != frame) {
            burst.elapsed += dt;
            if (!LaunchDueCoins(burst)) continue;
        }
        bursts_[kept++] = burst;
    }
    burstCount_ = kept;
}
