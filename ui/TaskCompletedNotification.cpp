#include "ui/TaskCompletedNotification.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "ui/GameUI.h"

void TaskCompletedNotification::Describe(engine::Fields<TaskCompletedNotification>& f) {
    f("TextField", &TaskCompletedNotification::TextField);
    f("Anim", &TaskCompletedNotification::Anim);
    f("TimeUsedToCount", &TaskCompletedNotification::TimeUsedToCount);
    f("pointsGot", &TaskCompletedNotification::pointsGot);
    f.Method("DisappearNotification", &TaskCompletedNotification::DisappearNotification);
    f.Method("DestroySelf", &TaskCompletedNotification::DestroySelf);
    f.Method("StartCountingPoints", &TaskCompletedNotification::StartCountingPoints);
}

void TaskCompletedNotification::SetTextField(const std::string& t) {
    if (TextField) TextField->text = t;
}

void TaskCompletedNotification::DisappearNotification() {
    if (disappearing) return;
    disappearing = true;
    if (Anim) Anim->Play("Disappear");
}

void TaskCompletedNotification::DestroySelf() {
    GameUI* ui = GameUI::Instance;
    const bool kept = ui && ui->TakeBackNotification(gameObject());
    if (ui) ui->NotifyFromQueue();
    if (!kept) engine::World::Current().Destroy(&gameObject());
}

void TaskCompletedNotification::Restart() {
    disappearing = false;
    countingPoints = false;
    shownPoints = 0;
    if (Anim) Anim->Play("Show");
}

void TaskCompletedNotification::StartCountingPoints() {
    shownPoints = 0;
    pointsPerSecond = TimeUsedToCount > 0 ? static_cast<float>(pointsGot) / TimeUsedToCount : 0;
    countingPoints = true;
}

void TaskCompletedNotification::Update() {
    if (!countingPoints) return;
    shownPoints = std::min(static_cast<float>(pointsGot), shownPoints + engine::Time::DeltaTime() * pointsPerSecond);
    if (shownPoints >= static_cast<float>(pointsGot) || pointsPerSecond <= 0) countingPoints = false;
}
