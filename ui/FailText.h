#pragma once

#include <span>
#include <string>

#include "core/FailReason.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Text;
}  // namespace engine

/// The fail caption of a lost level: remembers why the car died and says
/// so in the text on its object each time it is shown.
class FailText : public engine::Behaviour {
public:
    static void Describe(engine::Fields<FailText>& f);

    engine::Ref<engine::Text> failText;
    FailReason theFailReason = FailReason::Crash;

    /// One of the strings, drawn at random; "" for none.
    static std::string GetRandomStringFromArray(std::span<const std::string> array);

protected:
    void Start() override;
    void OnEnable() override;
};
