/*
 * Creates copies of effect templates when the first component awakes and reuses them during play.
 * An effect call takes the next copy of its kind from a pool, switches it off, moves it and
 * switches it on again; some calls then scale it or play a sound. A pool keeps a list that is
 * handed out in rotation and a reserve of sleeping spares, and bursts of requests move spares into
 * the list. Copies are held through refs that can turn null when an object is destroyed, so a ref
 * is tested before its object is used.
 */
#include "level_objects/ObjectPool.h"

#include <utility>

#include "core/ExtensionMehtods.h"
#include "core/MyLog.h"
#include "core/SoundController.h"
#include "engine/math/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

ObjectPool* ObjectPool::Instance = nullptr;

namespace {

// Requests closer together than this count as a burst and may add a copy.
constexpr double kBurstSeconds = 1.0;

// Effects play without sound where no sound controller runs (tools, tests).
SoundController* Sound() { return SoundController::Instance; }

void SetUniformScale(engine::GameObject& object, float scale) {
    object.transform().SetLocalScale(engine::Vector3(scale, scale, scale));
}

}  // namespace

// Needs the static Instance to be set already, or the holder stays outside the pool component. The
// holder comes first because Instantiate places each copy under parent_. Without a template the
// list stays empty, which the hand-out methods answer with null.
ObjectPool::Pool::Pool(std::shared_ptr<engine::Template> objectTemplate, int size, std::string name)
    : objectTemplate(std::move(objectTemplate)), maxSize(size) {
    engine::GameObject* holder = engine::GameObject::Create(name.empty() ? "Pool" : std::move(name));
    if (ObjectPool::Instance) holder->transform().SetParent(&ObjectPool::Instance->transform(), false);
    parent_ = &holder->transform();
    // Growing never reallocates the list during play.
    list.reserve(static_cast<std::size_t>(maxSize > 1 ? maxSize : 1));
    if (!this->objectTemplate || !this->objectTemplate->Root()) {
        MyLog::Error("ObjectPool: the pool \"" + holder->Name() + "\" has no template; it hands out nothing");
        return;
    }
    // With no spares yet, this first copy is instantiated directly. The loop below then fills the
    // reserve up to maxSize in total: a size of 10 gives one listed copy and nine spares.
    if (engine::GameObject* copy = MakeCopy()) list.emplace_back(copy);
    spares_.reserve(static_cast<std::size_t>(maxSize > 1 ? maxSize - 1 : 0));
    for (int i = 1; i < maxSize; ++i)
        if (engine::GameObject* copy = Instantiate()) spares_.emplace_back(copy);
}

engine::Transform* ObjectPool::Pool::parent() const { return parent_.Get(); }

// Makes a new sleeping copy under the holder, or null without a template. Particle storage is
// reserved here so that the cost falls at creation and not at the first time the effect plays.
engine::GameObject* ObjectPool::Pool::Instantiate() {
    if (!objectTemplate || !objectTemplate->Root()) return nullptr;
    engine::GameObject* copy = engine::World::Current().Instantiate(*objectTemplate, parent_.Get());
    if (!copy) return nullptr;
    copy->SetActive(false);
    std::vector<engine::ParticleSystem*> systems;
    copy->GetComponentsInChildren(systems, true);
    for (engine::ParticleSystem* system : systems) system->ReserveParticles();
    return copy;
}

// Prefers a spare and instantiates only when none is left. Spares destroyed in the meantime are
// dropped on the way.
engine::GameObject* ObjectPool::Pool::MakeCopy() {
    while (!spares_.empty()) {
        engine::GameObject* spare = spares_.back().Get();
        spares_.pop_back();
        if (spare) return spare;
    }
    return Instantiate();
}

// Expects an index inside the list; both callers wrap currentIndex first.
engine::GameObject* ObjectPool::Pool::At(int index) {
    engine::GameObject* copy = list[static_cast<std::size_t>(index)].Get();
    if (!copy) {
        // A copy destroyed behind the pool's back is made again in its slot,
        // so that the round robin never hands out nothing.
        copy = MakeCopy();
        list[static_cast<std::size_t>(index)] = copy;
    }
    return copy;
}

// Grows by at most one copy per call, and only if the previous request was under a second ago.
// With one copy listed, requests at 5.0 s and 5.4 s go like this: the first adds nothing and wraps
// back to slot 0, the second adds a copy and returns it from slot 1. Once the list is full,
// lastTimeUsed is no longer updated.
engine::GameObject* ObjectPool::Pool::GetObject() {
    if (list.empty()) return nullptr;
    if (Count() < maxSize) {
        const double now = engine::Time::GameTime();
        if (now - lastTimeUsed < kBurstSeconds) {
            if (engine::GameObject* copy = MakeCopy()) list.emplace_back(copy);
        }
        lastTimeUsed = now;
    }
    ++currentIndex;
    if (currentIndex >= Count()) currentIndex = 0;
    return At(currentIndex);
}

// A plain look-up: it neither advances the rotation nor remakes a destroyed copy, so an index in
// range can still give null.
engine::GameObject* ObjectPool::Pool::GetObject(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return list[static_cast<std::size_t>(index)].Get();
}

engine::GameObject* ObjectPool::Pool::SetObject(const engine::Vector3& position) {
    engine::GameObject* copy = GetObject();
    if (!copy) return nullptr;
    // Off and on again, so that its particle systems and animations start anew.
    copy->SetActive(false);
    copy->transform().SetPosition(position);
    copy->SetActive(true);
    return copy;
}

// Leaves lastTimeUsed alone, so these requests don't count towards a burst. The copy is returned
// as it is; switching it on is up to the caller.
engine::GameObject* ObjectPool::Pool::GetObjectAndDisableAfterTime(float time) {
    if (list.empty()) return nullptr;
    ++currentIndex;
    if (currentIndex >= Count()) currentIndex = 0;
    engine::GameObject* copy = At(currentIndex);
    if (copy && ObjectPool::Instance) ObjectPool::Instance->DisableObjectAfterTime(copy, time);
    return copy;
}

void ObjectPool::Describe(engine::Fields<ObjectPool>& f) {
    f("explosionTemplate", &ObjectPool::explosionTemplate);
    f("explosion2Template", &ObjectPool::explosion2Template);
    f("sparkTemplate", &ObjectPool::sparkTemplate);
    f("plankTemplate", &ObjectPool::plankTemplate);
    f("rockTemplate", &ObjectPool::rockTemplate);
    f("crashTemplate", &ObjectPool::crashTemplate);
    f("infoTextTemplate", &ObjectPool::infoTextTemplate);
    f("collectTemplate", &ObjectPool::collectTemplate);
}

void ObjectPool::Awake() {
    // A second component stops here and keeps its default, empty pools, so its own effect calls
    // find no copy.
    if (Instance) return;
    // Must be set before the pools are built, because their constructor looks up Instance to find
    // the parent for the holder.
    Instance = this;
    IEffectPool::Instance = this;
    explosionPool = Pool(explosionTemplate.Shared(), ExplosionCount, "Explosions");
    explosion2Pool = Pool(explosion2Template.Shared(), Explosion2Count, "Explosions2");
    sparkPool = Pool(sparkTemplate.Shared(), SparkCount, "Sparks");
    plankPool = Pool(plankTemplate.Shared(), PlankCount, "Planks");
    rockPool = Pool(rockTemplate.Shared(), RockCount, "Rocks");
    crashPool = Pool(crashTemplate.Shared(), CrashCount, "Crash");
    infoTextPool = Pool(infoTextTemplate.Shared(), infoTextCount, "InfoTexts");
    collectPool = Pool(collectTemplate.Shared(), CollectCount, "Collect");
}

void ObjectPool::OnDestroy() {
    // The tests keep an idle second component from clearing the pointers of the one in use.
    if (Instance == this) Instance = nullptr;
    if (IEffectPool::Instance == this) IEffectPool::Instance = nullptr;
}

void ObjectPool::SetExplosion(engine::Vector3 position, float scale) {
    // Scaled after the restart, and on every use, so a size left by an earlier explosion doesn't
    // carry over. A scale of 1.5 gives a copy scaled to 3. The sound below plays even if no copy
    // was available.
    if (engine::GameObject* copy = explosionPool.SetObject(position)) SetUniformScale(*copy, 2.0f * scale);
    if (SoundController* sound = Sound()) sound->PlayExplosionSound();
}

void ObjectPool::SetExplosion2(engine::Vector3 position, float scale) {
    if (engine::GameObject* copy = explosion2Pool.SetObject(position)) SetUniformScale(*copy, scale);
    if (SoundController* sound = Sound()) sound->PlayExplosionSound();
}

void ObjectPool::SetSparks(engine::Vector3 position) { sparkPool.SetObject(position); }

void ObjectPool::SetPlankBreaks(engine::Vector3 position, float scale, bool playsound) {
    engine::GameObject* copy = plankPool.SetObject(position);
    if (copy && !ExtensionMehtods::ApproximatelyEquals(scale, 1.0f)) SetUniformScale(*copy, scale);
    if (SoundController* sound = Sound(); sound && playsound) sound->PlayBoxShatterSound();
}

void ObjectPool::SetCrashBreaks(engine::Vector3 position, float scale, bool playsound) {
    engine::GameObject* copy = crashPool.SetObject(position);
    if (copy && !ExtensionMehtods::ApproximatelyEquals(scale, 1.0f)) SetUniformScale(*copy, scale);
    if (SoundController* sound = Sound(); sound && playsound) sound->PlayCrashSound(engine::Random::Range(0, 2));
}

void ObjectPool::SetRockBreaks(engine::Vector3 position) { rockPool.SetObject(position); }

void ObjectPool::SetCollectEffect(engine::Vector3 position) { collectPool.SetObject(position); }

void ObjectPool::SetAnimatedUiInfoText(const std::string& text, engine::Vector2 position,
                                       std::optional<float> overrideTime) {
    // The text component moves and starts the copy itself; the pool only picks it.
    infoTextPool.GetObject();
    (void)text;
    (void)position;
    (void)overrideTime;
}

// Routines run on this component, so while it is inactive or disabled nothing is scheduled and the
// object stays as it is.
void ObjectPool::DisableObjectAfterTime(engine::GameObject* object, float time) {
    if (!IsActiveAndEnabled()) return;
    StartRoutine(DisableAfter(object, time));
}

// Takes a Ref and not a raw pointer because the object may be destroyed during the wait; the ref
// is read only afterwards.
engine::Routine ObjectPool::DisableAfter(engine::Ref<engine::GameObject> object, float time) {
    co_await engine::WaitForSeconds{time};
    if (engine::GameObject* target = object.Get()) target->SetActive(false);
}
