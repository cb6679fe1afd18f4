/*
 * Holds an on/off state and enables its graphic to match. Clicks go through SetIsOn, which tells
 * the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::Describe(Fields<Toggle>& f) {
    f.Base<Selectable>();
    f("isOn", &Toggle::isOn);
    f("graphic", &Toggle::graphic);
    f("onValueChanged", &Toggle::onValueChanged);
    f.Method("SetIsOn", &Toggle::SetIsOn);
    f.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

void Toggle::SetIsOn(bool value) {
    // Listeners hear only real changes.
    if (isOn == value) return;
    isOn = value;
    // The graphic is updated first, so listeners see the finished state.
    SyncGraphic();
    ValueChanged.Invoke(isOn);
    onValueChanged.Invoke();
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    SyncGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::SyncGraphic() {
    if (Graphic* g = graphic.Get(); g && g->Enabled() != isOn) g->SetEnabled(isOn);
}

// isOn is public; a direct write reaches the graphic here.
void Toggle::ApplyLayout(RectTransform&) { SyncGraphic(); }
void Toggle::OnEnable() { SyncGraphic(); }

}  // namespace engine
