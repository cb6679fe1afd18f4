/*
 * Runs a feed in which one index means the same line in Texts, animators and times, with 0 as the
 * newest. ShowText pushes the older texts one line down and writes the new one on top, Update
 * fades lines from the bottom as their time runs out, and ResetText empties the feed on the
 * level's events. Awake has to come first, as it sets the count and the animators.
 */
#include "ui/DisplayTextUI.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "level/LevelController.h"

void DisplayTextUI::Describe(engine::Fields<DisplayTextUI>& f) {
    f("Texts", &DisplayTextUI::Texts);
    f("TextDuration", &DisplayTextUI::TextDuration);
}

void DisplayTextUI::Awake() {
    count = static_cast<int>(Texts.size());
    animators.clear();
    for (auto& line : Texts) {
        engine::Text* text = line.Get();
        // A line without a text still gets an empty entry, or the later animators would slip out
        // of step with their lines.
        animators.emplace_back(text ? text->GetComponent<engine::Animator>() : nullptr);
        if (text) {
            text->text.clear();
            text->text.reserve(LineCapacity);
        }
    }
    // Reserved once, so that showing texts during a level allocates nothing.
    times.reserve(static_cast<std::size_t>(count) + 1);
}

void DisplayTextUI::Start() { SubscribeToLevel(); }

void DisplayTextUI::SubscribeToLevel() {
    LevelController* level = LevelController::Instance;
    if (!level) return;
    auto reset = [this] { ResetText(); };
    Listen(level->OnEndlessModeNewLifeStarted, reset);
    Listen(level->OnCheckpointActivated, reset);
    Listen(level->OnGameAborted, reset);
    Listen(level->OnGameFinished, reset);
    Listen(level->OnGameReseted, reset);
}

void DisplayTextUI::Trigger(int line, const char* name) {
    if (line < 0 || line >= static_cast<int>(animators.size())) return;
    if (engine::Animator* a = animators[static_cast<std::size_t>(line)].Get()) a->SetTrigger(name);
}

void DisplayTextUI::WarmGlyphs(std::string_view characters) {
    for (auto& line : Texts)
        if (engine::Text* text = line.Get()) text->WarmGlyphs(characters);
}

void DisplayTextUI::ShowText(std::string_view text) {
    if (count <= 0) return;
    isShowingText = true;
    // The list is one longer than the feed until the next line trims it: with 3 lines full, a
    // fourth time goes in front and the oldest is dropped. That is the extra place Awake reserves.
    times.insert(times.begin(), engine::Time::GameTime() + TextDuration);
    if (static_cast<int>(times.size()) > count) times.erase(times.begin() + count);
    // Goes from the bottom up so that each line takes its neighbour's text before that is
    // overwritten. From the top down, the first line's text would spread to all.
    for (int i = static_cast<int>(times.size()) - 1; i >= 1; --i) {
        engine::Text* to = Texts[static_cast<std::size_t>(i)].Get();
        engine::Text* from = Texts[static_cast<std::size_t>(i - 1)].Get();
        if (to && from) to->text = from->text;
        Trigger(i, "down");
    }
    if (engine::Text* top = Texts[0].Get()) top->text.assign(text.data(), text.size());
    Trigger(0, "show");
}

void DisplayTextUI::Update() {
    if (!isShowingText) return;
    // Checking the last entry is enough, as the newest times stand in front. One line fades per
    // frame, so two that expire together go on successive frames.
    if (!times.empty() && times.back() < engine::Time::GameTime()) {
        Trigger(static_cast<int>(times.size()) - 1, "fade");
        times.pop_back();
    }
    if (times.empty()) isShowingText = false;
}

void DisplayTextUI::ResetText() {
    isShowingText = false;
    times.clear();
    for (auto& line : Texts) {
        if (engine::Text* text = line.Get()) text->text.clear();
    }
}
