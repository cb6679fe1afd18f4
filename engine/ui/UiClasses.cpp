/*
 * Enters the UI types in the class registry, each under a fixed string name. Register is one flat
 * list with no conditions, and its template calls take the types themselves, which is why the
 * header of each class is included here.
 */
#include "engine/ui/UiClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// The names are literals, independent of the C++ identifiers: renaming a type leaves its
// registered name as it was, and changing a literal breaks data that uses the old name. A new UI
// class that data should name needs its own line here.
void UiClasses::Register() {
    ClassRegistry::Register<RectTransform>("RectTransform");
    ClassRegistry::Register<Canvas>("Canvas");
    ClassRegistry::Register<CanvasScaler>("CanvasScaler");
    ClassRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
    ClassRegistry::Register<CanvasGroup>("CanvasGroup");
    ClassRegistry::Register<Image>("Image");
    ClassRegistry::Register<Text>("Text");
    ClassRegistry::Register<Shadow>("Shadow");
    ClassRegistry::Register<Outline>("Outline");
    ClassRegistry::Register<Button>("Button");
    // Selectable, the base of Toggle, has no entry in this list; Toggle::Describe brings in its
    // fields through Base.
    ClassRegistry::Register<Toggle>("Toggle");
    ClassRegistry::Register<Slider>("Slider");
    ClassRegistry::Register<ScrollRect>("ScrollRect");
    ClassRegistry::Register<InputField>("InputField");
    ClassRegistry::Register<RectMask2D>("RectMask2D");
    ClassRegistry::Register<Mask>("Mask");
    ClassRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ClassRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ClassRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
    ClassRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
    ClassRegistry::Register<LayoutElement>("LayoutElement");
    ClassRegistry::Register<EventSystem>("EventSystem");
    ClassRegistry::Register<Sprite>("Sprite");
    // Text refers to its font through an AssetRef, not as a component beside it.
    ClassRegistry::Register<Font>("Font");
}

}  // namespace engine
