#pragma once

#include "engine/scene/Ref.h"
#include "ui/FlexibleUI.h"
#include "ui/UiTextType.h"

namespace engine {
template <class T>
class Fields;
class Shadow;
class Text;
}  // namespace engine

/// A text skinned by its type: font, colour, style and shadow. A type
/// without a skin leaves the text as authored.
class FlexibleUIText : public FlexibleUI {
public:
    static void Describe(engine::Fields<FlexibleUIText>& f);

    UiTextType textType = UiTextType::Default;

    void OnSkinUI() override;

private:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Shadow> shadow;
};
