#pragma once

namespace engine {
class Collider;
}

/// An object that takes trigger contacts handed on from another object's trigger.
class ITriggerable {
public:
    virtual void TriggerEnter(engine::Collider& other) = 0;
    virtual void TriggerExit(engine::Collider& other) = 0;

protected:
    ~ITriggerable() = default;
};
