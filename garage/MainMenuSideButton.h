#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Image;
class Text;
}  // namespace engine

/// One side-bar button of the main menu: lit while its section is on screen.
class MainMenuSideButton : public engine::Behaviour {
public:
    static void Describe(engine::Fields<MainMenuSideButton>& f);

    engine::Ref<engine::GameObject> highLight;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> titleText;
    engine::Color highlightedIconColor = engine::Color::white();
    engine::Color nonHighlightedIconColor{0.6f, 0.6f, 0.6f, 1.0f};

    void SetIsHighlighted(bool isHL);
    bool IsHighlighted() const { return highlighted_; }

private:
    bool highlighted_ = false;
};
