#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Button;
class GameObject;
class Text;
}  // namespace engine

/// A tab of the old leaderboard screen: a name and an active or inactive look.
class LeaderBoardTab : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LeaderBoardTab>& f);

    std::vector<engine::Ref<engine::Text>> tabNameTexts;
    engine::Ref<engine::GameObject> activeTabParent;
    engine::Ref<engine::GameObject> inactiveTabParent;
    engine::Ref<engine::Button> tabButton;

    /// Names the tab and makes `buttonCall` its button's only listener.
    void SetAtStart(const std::string& tabName, std::function<void()> buttonCall);
    void SetActive(bool isActive);
    bool IsActive() const { return active_; }

private:
    bool active_ = false;
    engine::Subscription listener_;
};
