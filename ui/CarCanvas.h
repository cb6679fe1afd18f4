#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "vehicles/ICarLabel.h"

class CarController;
namespace engine {
template <class T>
class Fields;
class Image;
class Text;
class Transform;
}  // namespace engine

/// The name label over a car: over each opponent of a racing level it names
/// itself from its car; a ghost car names it (opponent and flag, or a plain
/// name). It stays upright above the car however the car turns.
class CarCanvas : public engine::Behaviour, public ICarLabel {
public:
    static void Describe(engine::Fields<CarCanvas>& f);

    engine::Ref<engine::Text> NameText;
    engine::Ref<engine::Image> Flag;

    engine::Ref<CarController> car;
    bool isSet = false;
    float origYPos = 0;
    engine::Ref<engine::Transform> thisTransform;

    void SetNameAndFlag(const std::string& name, const std::string& flag) override;
    void SetOnlyName(const std::string& name) override;
    /// The flag's horizontal anchors for a name of that many characters: (min, max).
    static std::pair<float, float> FlagAnchorsFor(int nameLength);

protected:
    void Start() override;
    void LateUpdate() override;
};
