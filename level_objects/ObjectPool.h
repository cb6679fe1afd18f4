#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "vehicles/IEffectPool.h"

namespace engine {
template <class T>
class Fields;
class Transform;
}  // namespace engine

/// The shared source of short-lived effects. Each kind keeps copies of its
/// template under a holder object and hands them out in turn; copies are made
/// only at start and during bursts, never beyond the kind's maximum, and none
/// is ever destroyed, so steady play allocates nothing here. The cars reach it
/// as the effect pool.
class ObjectPool : public engine::Behaviour, public IEffectPool {
public:
    /// Copies of one template, reused round robin; grows while requests come
    /// less than a second apart.
    class Pool {
    public:
        Pool() = default;
        /// Makes the holder object `name` under the pool component and one
        /// sleeping copy in it.
        Pool(std::shared_ptr<engine::Template> objectTemplate, int size, std::string name = "Pool");

        /// The next copy; may add one first (see the growth rule in the source).
        engine::GameObject* GetObject();
        /// The copy at `index`, or none when there is no such copy.
        engine::GameObject* GetObject(int index) const;
        /// Restarts the next copy at `position`; returns it.
        engine::GameObject* SetObject(const engine::Vector3& position);
        /// The next copy without growing, hidden again after `time` seconds of game time.
        engine::GameObject* GetObjectAndDisableAfterTime(float time);

        /// The holder object's transform.
        engine::Transform* parent() const;
        int Count() const { return static_cast<int>(list.size()); }
        int MaxSize() const { return maxSize; }
        int CurrentIndex() const { return currentIndex; }
        double LastTimeUsed() const { return lastTimeUsed; }

    private:
        engine::GameObject* MakeCopy();
        engine::GameObject* Instantiate();
        engine::GameObject* At(int index);

        engine::Ref<engine::Transform> parent_;
        std::shared_ptr<engine::Template> objectTemplate;
        std::vector<engine::Ref<engine::GameObject>> list;
        /// Sleeping copies made with the pool that its growth takes in turn: a burst during play instantiates
        /// nothing.
        std::vector<engine::Ref<engine::GameObject>> spares_;
        int maxSize = 0;
        double lastTimeUsed = 0.0;
        int currentIndex = 0;
    };

    static void Describe(engine::Fields<ObjectPool>& f);

    /// The first pool component created; later copies stay idle.
    static ObjectPool* Instance;

    static constexpr int ExplosionCount = 10;
    static constexpr int Explosion2Count = 10;
    static constexpr int SparkCount = 10;
    static constexpr int PlankCount = 10;
    static constexpr int RockCount = 10;
    static constexpr int CrashCount = 10;
    static constexpr int infoTextCount = 5;
    static constexpr int CollectCount = 5;

    engine::AssetRef<engine::Template> explosionTemplate;
    engine::AssetRef<engine::Template> explosion2Template;
    engine::AssetRef<engine::Template> sparkTemplate;
    engine::AssetRef<engine::Template> plankTemplate;
    engine::AssetRef<engine::Template> rockTemplate;
    engine::AssetRef<engine::Template> crashTemplate;
    engine::AssetRef<engine::Template> infoTextTemplate;
    engine::AssetRef<engine::Template> collectTemplate;

    Pool explosionPool;
    Pool explosion2Pool;
    Pool sparkPool;
    Pool plankPool;
    Pool rockPool;
    Pool crashPool;
    Pool infoTextPool;
    Pool collectPool;

    /// Explosion at twice `scale`, with its sound.
    void SetExplosion(engine::Vector3 position, float scale) override;
    /// The second explosion style at `scale`, with the explosion sound.
    virtual void SetExplosion2(engine::Vector3 position, float scale);
    void SetSparks(engine::Vector3 position) override;
    /// A scale of (nearly) 1 keeps the copy's present scale.
    virtual void SetPlankBreaks(engine::Vector3 position, float scale, bool playsound);
    virtual void SetCrashBreaks(engine::Vector3 position, float scale, bool playsound);
    virtual void SetRockBreaks(engine::Vector3 position);
    void SetCollectEffect(engine::Vector3 position);
    /// Hands the text to the next info-text copy, which places and animates itself.
    void SetAnimatedUiInfoText(const std::string& text, engine::Vector2 position,
                               std::optional<float> overrideTime = std::nullopt);
    /// Hides `object` after `time` seconds of game time, if it still exists then.
    void DisableObjectAfterTime(engine::GameObject* object, float time);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine DisableAfter(engine::Ref<engine::GameObject> object, float time);
};
