#pragma once

#include "engine/runtime/Event.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Ref.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/Selectable.h"

namespace engine {

template <class T>
class Fields;
class Graphic;

/// An on/off control; its graphic (the check mark) shows while it is on.
/// SetIsOnWithoutNotify changes the state without calling the listeners
/// (for screens that show a stored setting).
class Toggle final : public Selectable, public LayoutController {
public:
    static void Describe(Fields<Toggle>& f);

    bool isOn = true;
    Ref<Graphic> graphic;
    CallbackList onValueChanged;
    Event<bool> ValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(const PointerEventData& e) override;
    void ApplyLayout(RectTransform& self) override;

private:
    void OnEnable() override;
    void SyncGraphic();
};

}  // namespace engine
