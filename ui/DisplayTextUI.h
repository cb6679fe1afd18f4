#pragma once

#include <string>
#include <string_view>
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

    void ShowText(std::string_view text);
    void ResetText();
    /// Rasterises the glyphs of `characters` for every line (see engine::Text::WarmGlyphs).
    void WarmGlyphs(std::string_view characters);

    bool IsShowingText() const { return isShowingText; }
    int Count() const { return count; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// Room kept in each line's string: a text shown and moved down the feed allocates nothing.
    static constexpr std::size_t LineCapacity = 64;
    void Trigger(int line, const char* name);
    void SubscribeToLevel();

    int count = 0;
    std::vector<engine::Ref<engine::Animator>> animators;
    /// Expiry times in game seconds, newest first.
    std::vector<double> times;
    bool isShowingText = false;
};
