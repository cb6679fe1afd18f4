#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// The main menu's daily-task button: its badges for something to claim and for new tasks, set when it shows.
class DailyTaskButton : public engine::Behaviour {
public:
    static void Describe(engine::Fields<DailyTaskButton>& f);

    engine::Ref<engine::GameObject> ClaimsAvailableParent;
    engine::Ref<engine::GameObject> NoClaimsAvailableParent;
    engine::Ref<engine::GameObject> NewDailyTasksAvailableParent;

    void SetButtonState();

protected:
    void OnEnable() override { SetButtonState(); }
};
