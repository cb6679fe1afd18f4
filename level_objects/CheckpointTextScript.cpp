/*
 * Shows a message at full strength and then fades the text, its shadow and its outline together.
 * The Show methods all end in Show, which starts the fade at once or through the DelayedFade
 * routine; Update then lowers the shared alpha until timeLeft runs out. The level's checkpoint,
 * abort and finish events stop the fade and empty the text.
 */
#include "level_objects/CheckpointTextScript.h"

#include <cmath>
#include <vector>

#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "level/LevelController.h"

void CheckpointTextScript::Describe(engine::Fields<CheckpointTextScript>& f) {
    f.Method("ShowCheckPointText", &CheckpointTextScript::ShowCheckPointText);
    f.Method("ShowFrontFlipText", &CheckpointTextScript::ShowFrontFlipText);
    f.Method("ShowBackFlipText", &CheckpointTextScript::ShowBackFlipText);
    f.Method("ShowTrainStartText", &CheckpointTextScript::ShowTrainStartText);
    f.Method("ResetText", &CheckpointTextScript::ResetText);
}

void CheckpointTextScript::Start() { SetUp(); }

// Called from both Start and Show, because a message may be asked for before Start has run. setUp_
// keeps the listeners from being registered twice.
void CheckpointTextScript::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    showUntil = 1.5f;
    textComponent_ = gameObject().GetComponent<engine::Text>();
    if (engine::Text* t = textComponent_.Get()) t->SetEnabled(false);
    // An outline is a shadow too: the shadow is the first that is only a shadow.
    std::vector<engine::Shadow*> shadows;
    gameObject().GetComponents<engine::Shadow>(shadows);
    for (engine::Shadow* s : shadows) {
        if (!dynamic_cast<engine::Outline*>(s) && !s_) s_ = s;
    }
    ol_ = gameObject().GetComponent<engine::Outline>();
    if (LevelController* level = LevelController::Instance) {
        Listen(level->OnCheckpointActivated, [this] { ResetText(); });
        Listen(level->OnGameAborted, [this] { ResetText(); });
        Listen(level->OnGameFinished, [this] { ResetText(); });
    }
}

void CheckpointTextScript::ResetColours() {
    if (engine::Text* t = textComponent_.Get()) t->color = engine::Color(1, 1, 1, 1);
    if (engine::Shadow* s = s_.Get()) s->effectColor = engine::Color(0, 0, 0, 1);
    if (engine::Outline* o = ol_.Get()) o->effectColor = engine::Color(0, 0, 0, 1);
}

void CheckpointTextScript::StartFade() {
    fading = true;
    timeLeft = showUntil;
}

void CheckpointTextScript::Show(std::string_view text, float delay) {
    SetUp();
    if (engine::Text* t = textComponent_.Get()) {
        t->resizeTextForBestFit = true;
        t->SetText(text);
        t->SetEnabled(true);
    }
    // An earlier fade may have left the alpha at 0, which would keep the new message invisible.
    ResetColours();
    // A delay within a thousandth of a second of zero counts as none and needs no routine.
    if (std::fabs(delay) <= 0.001f) {
        StartFade();
    } else if (gameObject().ActiveInHierarchy()) {
        StartRoutine(DelayedFade(delay));
    }
}

void CheckpointTextScript::ShowText(std::string_view text, float timeToShowBeforeFading) {
    Show(text, timeToShowBeforeFading);
}

engine::Routine CheckpointTextScript::DelayedFade(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Full colours again after the wait, so that the fade begins from an alpha of 1.
    ResetColours();
    StartFade();
}

void CheckpointTextScript::ResetText() {
    fading = false;
    if (engine::Text* t = textComponent_.Get()) t->SetText("");
}

float CheckpointTextScript::Alpha() const {
    const engine::Text* t = textComponent_.Get();
    return t ? t->color.a : 0.0f;
}

void CheckpointTextScript::Update() {
    if (!fading) return;
    timeLeft -= engine::Time::DeltaTime();
    // Held at 0 so that the last frame writes an alpha of exactly 0 and not a negative one.
    if (timeLeft < 0) {
        timeLeft = 0;
        fading = false;
    }
    // The share of the fade still to run: with 0.6 of 1.5 seconds left the alpha is 0.4. A
    // showUntil of 0 gives 0 instead of a division by zero.
    const float a = showUntil > 0 ? timeLeft / showUntil : 0.0f;
    if (engine::Text* t = textComponent_.Get()) t->color = engine::Color(1, 1, 1, a);
    if (engine::Shadow* s = s_.Get()) s->effectColor = engine::Color(0, 0, 0, a);
    if (engine::Outline* o = ol_.Get()) o->effectColor = engine::Color(0, 0, 0, a);
}
