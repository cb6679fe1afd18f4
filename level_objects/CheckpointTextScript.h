#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/Routine.h"
#include "engine/runtime/RoutineHandle.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class Outline;
class Shadow;
class Text;
template <class T>
class Fields;
}  // namespace engine

/// A text in the level that flashes a short message ("Checkpoint!", "Beat
/// The Train!", ...) and fades it out; a revive, an abort or the finish empties it.
class CheckpointTextScript : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CheckpointTextScript>& f);

    float showUntil = 1.5f;
    bool fading = false;
    float timeLeft = 1.5f;

    void ShowCheckPointText() { Show("Checkpoint!", 0); }
    void ShowFrontFlipText() { Show("Front Flip", 0); }
    void ShowBackFlipText() { ShowText("Back Flip", 0); }
    void ShowTrainStartText() { ShowText("Beat The Train!", 2); }
    void SetCustomText(std::string text, float time) { ShowText(text, time); }
    void ShowText(std::string_view text, float timeToShowBeforeFading);
    void ResetText();

    engine::Text* TextElement() const { return textComponent_.Get(); }
    /// The text's present alpha (1 while fully shown).
    float Alpha() const;

protected:
    void Start() override;
    void Update() override;

private:
    void SetUp();
    void Show(std::string_view text, float delay);
    void ResetColours();
    void StartFade();
    engine::Routine DelayedFade(float seconds);

    engine::Ref<engine::Text> textComponent_;
    engine::Ref<engine::Shadow> s_;
    engine::Ref<engine::Outline> ol_;
    bool setUp_ = false;
};
