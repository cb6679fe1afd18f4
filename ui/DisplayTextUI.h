#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Text;
class Animator;
}  // namespace engine

/// The feed of short texts: a stack of lines, newest on top, each fading
/// after TextDuration seconds of game time.
class DisplayTextUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<DisplayTextUI>& f);

    /// The feed's lines, top first; each may carry an animator ("show", "down", "fade").
    std::vector<engine::Ref<engine::Text>> Texts;
    float TextDuration = 1.5f;

    void ShowText(const std::string& text);
    void ResetText();

    bool IsShowingText() const { return isShowingText; }
    int Count() const { return count; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Trigger(int line, const char* name);
    void SubscribeToLevel();

    int count = 0;
    std::vector<engine::Ref<engine::Animator>> animators;
    /// Expiry times in game seconds, newest first.
    std::vector<double> times;
    bool isShowingText = false;
};
