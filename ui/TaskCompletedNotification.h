#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Animator;
class Text;
}  // namespace engine

/// The in-game note of a completed daily task; its animation disappears it
/// and ends in DestroySelf, which lets the in-game screen show the next one
/// (and hides the notification it keeps for reuse, destroying any other).
class TaskCompletedNotification : public engine::Behaviour {
public:
    static void Describe(engine::Fields<TaskCompletedNotification>& f);

    engine::Ref<engine::Text> TextField;
    engine::Ref<engine::Animator> Anim;
    float TimeUsedToCount = 1;
    int pointsGot = 100;
    float shownPoints = 0;
    float pointsPerSecond = 0;
    bool countingPoints = false;
    bool disappearing = false;

    void SetTextField(const std::string& t);
    void DisappearNotification();
    void DestroySelf();
    /// Shows again from the start (the in-game screen keeps one notification and reuses it).
    void Restart();
    void StartCountingPoints();

protected:
    void Update() override;
};
