#pragma once

#include <utility>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/RoutineHandle.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider;
class Collision;

/// A component with the game lifecycle: created (Awake), enabled, first
/// frame (Start, before its first update), fixed step, update, late update,
/// disabled, destroyed. Deactivating the object disables it and stops its
/// routines. Overrides must not call the base versions of the per-frame
/// calls (the stay messages included): the defaults tell the world that a
/// class has none, so that it is not called every frame or step for nothing.
class Behaviour : public Component {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    /// Starts a routine owned by this behaviour; it runs at once up to its
    /// first wait. Refused (with a warning) while the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    /// Subscribes to an event for as long as this behaviour lives.
    template <class... Args, class F>
    void Listen(Event<Args...>& event, F&& listener) {
        subscriptions_.push_back(event.Add(std::forward<F>(listener)));
    }
    /// Ends every subscription made with Listen.
    void StopListening() { subscriptions_.clear(); }

protected:
    Behaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) { noTriggerStay_ = true; }
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) { noCollisionStay_ = true; }
    virtual void OnCollisionExit(const Collision&) {}

    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend class BehaviourMessages;

    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;
    bool noFixedUpdate_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    bool noTriggerStay_ = false;
    bool noCollisionStay_ = false;
    int dispatchIndex_[3] = {-1, -1, -1};
    std::vector<Subscription> subscriptions_;
};

}  // namespace engine
