#pragma once

#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine {
template <class T>
class Fields;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

/// A generic window: header icon, header, subtitle and body texts, and its buttons.
class UiWindow : public engine::Behaviour {
public:
    static void Describe(engine::Fields<UiWindow>& f);

    engine::Ref<engine::Image> headerIcon;
    engine::Ref<engine::Text> headerText;
    engine::Ref<engine::Text> subTitleText;
    engine::Ref<engine::Text> defaultTextBody;
    engine::Ref<engine::Button> buttonAgree;
    engine::Ref<engine::Button> middleButton;
    engine::Ref<engine::Button> leftButton;
    /// The price buttons; their owners configure them.
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::GameObject> buyButton_2;

    /// Without a sprite the header icon hides.
    void SetupUiWindow(const std::string& headerString, const std::string& subtitleString,
                       const std::string& textBodyString, std::shared_ptr<engine::Sprite> headerIconSprite);
    /// Keeps the icon's current picture (and hides the icon when it has none).
    void SetupUiWindow(const std::string& headerString, const std::string& subtitleString,
                       const std::string& textBodyString);
    void PlayButtonSound();
    void PlayButtonErrorSound();
};
