#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Button;
class GameObject;
}  // namespace engine

namespace EmailVerification {

/// A button that is switched off together with its look; enabled again each time it shows.
class ButtonController : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ButtonController>& f);

    engine::Ref<engine::Button> buttonScript;
    engine::Ref<engine::GameObject> enabledGO;
    engine::Ref<engine::GameObject> disabledGO;

    void SetButtonIsEnabled(bool isEnabled);

protected:
    void OnEnable() override;
};

}  // namespace EmailVerification
