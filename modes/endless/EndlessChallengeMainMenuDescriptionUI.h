#pragma once

#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Image;
class Sprite;
class Text;
}  // namespace engine

/// One trick's row in the endless menu: its icon and its description.
class EndlessChallengeMainMenuDescriptionUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessChallengeMainMenuDescriptionUI>& f);

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> description;

    void SetUI(std::shared_ptr<engine::Sprite> challengeIconSprite, const std::string& challengeDescription);
};
