// UI toolkit costs: laying out a 200-element screen and building its draw
// list (kept when nothing changed, written anew, or not at all), and the
// per-frame cost of one text whose string changes every frame.
#include <benchmark/benchmark.h>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

// The RectTransform goes on before parenting and sizing, because both fields written below belong
// to it. The object owns the component, so the returned reference lasts no longer than that
// object.
RectTransform& Make(const char* name, Transform& parent, Vector2 size, Vector2 pos = {}) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    go->transform().SetParent(&parent, false);
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return *rt;
}

/// A results-like screen: 200 UI objects (panels, 40 rows of icon, label,
/// value and button, a button bar), about a third of them texts.
struct Screen {
    // Being a member, the world is built before the constructor body runs, so it already exists
    // when the objects are created. `clock` points at a component in it and must not be used after
    // the Screen is gone.
    World world;
    Text* clock = nullptr;
    Screen() {
        // Set for every Screen, so each benchmark starts at 1920x1080 even when the resize
        // benchmark has left another size behind.
        UiScreen::SetSize(1920, 1080);
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        // 1920/1280 and 1080/720 are both 1.5, so at the starting size width and height ask for
        // the same scale.
        scaler->referenceResolution = {1280, 720};
        Transform& canvas = root->transform();
        RectTransform& panel = Make("Panel", canvas, {900, 640});
        panel.gameObject().AddComponent<Image>();
        panel.gameObject().AddComponent<CanvasGroup>();
        clock = Make("Clock", panel.transform(), {300, 60}, {0, 280}).gameObject().AddComponent<Text>();
        clock->text = "00.00";
        clock->fontSize = 40;
        RectTransform& list = Make("List", panel.transform(), {860, 520}, {0, -20});
        list.gameObject().AddComponent<VerticalLayoutGroup>()->spacing = 2;
        // 39 rows of height 11 with 38 gaps of 2 take 505 units, which fits the list's 520.
        for (int i = 0; i < 39; ++i) {
            RectTransform& row = Make("Row", list.transform(), {860, 11});
            row.gameObject().AddComponent<HorizontalLayoutGroup>()->spacing = 8;
            Make("Icon", row.transform(), {11, 11}).gameObject().AddComponent<Image>();
            auto* label = Make("Label", row.transform(), {400, 11}).gameObject().AddComponent<Text>();
            label->text = "第" + std::to_string(i + 1) + "关 <color=#ffcc00>完成</color>";
            label->fontSize = 10;
            label->gameObject().AddComponent<Shadow>();
            Make("Value", row.transform(), {200, 11}).gameObject().AddComponent<Text>()->text =
                std::to_string(i * 37) + "/120";
            RectTransform& btn = Make("BtnGo", row.transform(), {60, 11});
            btn.gameObject().AddComponent<Image>();
            btn.gameObject().AddComponent<Button>();
        }
        // Canvas, panel, clock and list make 4, and each row is 5 objects with its children, so
        // `made` is 199 and the loop adds one star to reach 200.
        const int made = 4 + 39 * 5;
        for (int i = made; i < 200; ++i)
            Make("Star", panel.transform(), {20, 20}, {-400.0f + 30 * i, 300}).gameObject().AddComponent<Image>();
        // A few frames run here so that first-frame work stays out of the timed loops.
        for (int i = 0; i < 3; ++i) world.Tick(1.0 / 60);
    }
};

void BM_ScreenLayoutAndDrawList(benchmark::State& state) {
    Screen s;
    UiSystem& ui = UiSystem::Of(s.world);
    // Nothing changes between iterations, so this times a rebuild that finds the screen as it left
    // it. The next benchmark takes the same screen through RebuildAll for comparison.
    for (auto _ : state) {
        ui.Rebuild();
        benchmark::DoNotOptimize(ui.DrawList().vertices.data());
    }
    // Read once after the loop: these are sizes of the last draw list, not rates per iteration.
    state.counters["vertices"] = static_cast<double>(ui.DrawList().vertices.size());
    state.counters["batches"] = static_cast<double>(ui.DrawList().batches.size());
}
BENCHMARK(BM_ScreenLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// Every canvas written anew each time, as every frame did before canvases kept their triangles.
void BM_ScreenLayoutAndFullDrawList(benchmark::State& state) {
    Screen s;
    UiSystem& ui = UiSystem::Of(s.world);
    for (auto _ : state) {
        ui.RebuildAll();
        benchmark::DoNotOptimize(ui.DrawList().vertices.data());
    }
}
BENCHMARK(BM_ScreenLayoutAndFullDrawList)->Unit(benchmark::kMicrosecond);

// Laid out only, as a run without a window does.
void BM_ScreenLayoutWithoutDrawData(benchmark::State& state) {
    Screen s;
    UiSystem& ui = UiSystem::Of(s.world);
    // Switched off only after the constructor's warm-up frames, so those still ran with the
    // default setting.
    ui.SetBuildsDrawData(false);
    for (auto _ : state) ui.Rebuild();
}
BENCHMARK(BM_ScreenLayoutWithoutDrawData)->Unit(benchmark::kMicrosecond);

void BM_ScreenLayoutAfterResize(benchmark::State& state) {
    Screen s;
    UiSystem& ui = UiSystem::Of(s.world);
    bool wide = false;
    for (auto _ : state) {
        // Every text whose rectangle stretches with the screen lays out again.
        wide = !wide;
        // The width alternates between 2340 and 1920, starting with 2340, so no iteration sets the
        // size already in force. At 2340 the width ratio is about 1.83 while the height ratio
        // stays 1.5.
        UiScreen::SetSize(wide ? 2340 : 1920, 1080);
        ui.Rebuild();
        benchmark::DoNotOptimize(ui.DrawList().vertices.data());
    }
}
BENCHMARK(BM_ScreenLayoutAfterResize)->Unit(benchmark::kMicrosecond);

// Times the text alone: it calls PrepareLayout directly and runs no frame.
void BM_ChangeOneText(benchmark::State& state) {
    Screen s;
    RectTransform& rt = *s.clock->rectTransform();
    int n = 0;
    char buf[16];
    for (auto _ : state) {
        // Both numbers stay within 0 to 99, so the result is five characters and fits the buffer:
        // n = 1234 gives "12.34". The last two digits differ from one iteration to the next, so
        // the text really changes each time.
        std::snprintf(buf, sizeof buf, "%02d.%02d", (n / 100) % 100, n % 100);
        ++n;
        s.clock->SetText(buf);
        s.clock->PrepareLayout(rt);
    }
    // A running total, to be set against the iteration count.
    state.counters["layouts"] = static_cast<double>(s.clock->LayoutCount());
}
BENCHMARK(BM_ChangeOneText)->Unit(benchmark::kMicrosecond);

// The same text change followed by a full world frame, so the gap to BM_ChangeOneText is what the
// rest of the frame costs.
void BM_ChangeOneTextWholeFrame(benchmark::State& state) {
    Screen s;
    int n = 0;
    char buf[16];
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "%02d.%02d", (n / 100) % 100, n % 100);
        ++n;
        s.clock->SetText(buf);
        s.world.Tick(1.0 / 60);
    }
}
BENCHMARK(BM_ChangeOneTextWholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
