#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Ref.h"

namespace engine {
class Component;
class Transform;
template <class T>
class Fields;
}  // namespace engine

/// An endless conveyor of scenery: its children, equally spaced, roll back
/// along the world x axis, and each one that falls a spacing behind the first
/// one's start moves forward by the whole row and shuffles its contents.
class RollingEnvironment : public engine::Behaviour {
public:
    static constexpr engine::FieldLimit Limits[] = {{"MovingSpeed", -1e4, 1e4}};
    static void Describe(engine::Fields<RollingEnvironment>& f);

    /// Metres a second.
    float MovingSpeed = 50;

    float Spacing() const { return spacing_; }
    int Wraps() const { return wraps_; }

protected:
    void Start() override;
    void Update() override;

private:
    struct Piece {
        engine::Ref<engine::Transform> transform;
        /// The piece's components that offer Randomize.
        std::vector<engine::Ref<engine::Component>> randomizers;
    };
    std::vector<Piece> pieces_;
    float spacing_ = 0;
    engine::Vector3 reference_{0, 0, 0};
    void Randomize(Piece& piece);
    int wraps_ = 0;
    bool valid_ = false;
};
