/*
 * OnEnable hides the objects and restarts the countdown, so every new enabling repeats the whole
 * wait; Update runs it down and then shows them.
 */
#include "level_objects/AppearAfterSecondsFromEnable.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

void AppearAfterSecondsFromEnable::Describe(engine::Fields<AppearAfterSecondsFromEnable>& f) {
    f("SecondsToAppear", &AppearAfterSecondsFromEnable::SecondsToAppear);
    f("objectsToShow", &AppearAfterSecondsFromEnable::objectsToShow);
}

void AppearAfterSecondsFromEnable::OnEnable() {
    for (const auto& ref : objectsToShow) {
        if (engine::GameObject* o = ref.Get()) o->SetActive(false);
    }
    countdown_ = SecondsToAppear;
}

void AppearAfterSecondsFromEnable::Update() {
    // Tested before subtracting, so the objects appear in the frame after the one that reaches
    // zero. From then on they are set active every frame.
    if (countdown_ <= 0) {
        for (const auto& ref : objectsToShow) {
            if (engine::GameObject* o = ref.Get()) o->SetActive(true);
        }
    } else {
        countdown_ -= engine::Time::DeltaTime();
    }
}
