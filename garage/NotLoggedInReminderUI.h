#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Text;
}  // namespace engine

/// The reminder to log in to the platform's game service; nothing in the game opens it.
class NotLoggedInReminderUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<NotLoggedInReminderUI>& f);

    engine::Ref<engine::Text> InfoText;

    void OpenSettings();
    void CloseDialog();

protected:
    void OnEnable() override;
};
