// The level map's costs over a catalogue of 1,000 levels: building it (every
// button's and path piece's place, the content's width, the window of 25
// pooled slots filled around the selected level) and one frame of scrolling
// by one button (two slots re-filled), with the allocations that frame makes.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>

#include "app/GameSession.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/OptionsHelper.h"
#include "engine/data/AssetDatabase.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/CountingAllocator.h"
#include "ui/LevelSelectionHandler.h"

namespace {

// mkdtemp writes the unique name over the six X's in place, so the pattern has to be a mutable
// string of its own; when the folder cannot be made, an empty string comes back.
std::string FreshDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sidestunt-map-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

/// The started game with a catalogue of 1,000 levels (every seventh a bonus level) and a map like the menu's.
struct MapRig {
    std::string folder = FreshDataFolder();
    std::unique_ptr<app::GameSession> session;
    LevelSelectionHandler* map = nullptr;

    // The order matters: the session has to exist before its managers' Instance pointers are used,
    // and the generated catalogue has to be in place before the benchmarks build buttons on the
    // map made last.
    MapRig() {
        app::GameSession::Options options;
        options.display = app::GameSession::Display::Headless;
        options.audio = std::nullopt;
        options.particles = false;
        options.physics = false;
        options.dataDir = folder;
        session = std::make_unique<app::GameSession>(options);
        LocalDataManager::Instance->SetIsFirstStart(false);
        for (int i = 0; i < 20; ++i) session->World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
        std::vector<LevelData> levels;
        int column = -1;
        for (int i = 0; i < 1000; ++i) {
            LevelData d;
            d.Index = d.GlobalOrderNumber = i;
            // A bonus level shares the column of the level before it. Levels 0 to 5 take columns 0
            // to 5, level 6 is a bonus and stays in column 5 with code "6", and level 7 opens
            // column 6 with code "7". The 1,000 levels so fill 858 columns, 142 of them with a
            // bonus level.
            d.IsBonusLevel = i % 7 == 6;
            if (!d.IsBonusLevel) ++column;
            d.ColumnNumber = column;
            d.LevelCode = std::to_string(column + 1);
            levels.push_back(d);
        }
        LevelDataManager::Instance->CurrentLevels = std::move(levels);
        // Fewer than half of the 858 columns are unlocked.
        OptionsHelper::SetColumnsUnlocked(400);
        map = MakeMap();
    }
    // The session goes first, since its data folder is deleted next. The error_code overload keeps
    // a failed delete from throwing out of the destructor.
    ~MapRig() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // A null parent leaves the object at the root, as the canvas needs.
    static engine::RectTransform& UiObject(const char* name, engine::Transform* parent, engine::Vector2 size) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* rt = go->AddComponent<engine::RectTransform>();
        if (parent) go->transform().SetParent(parent, false);
        rt->sizeDelta = size;
        return *rt;
    }
    // Nests canvas, view and content, with buttons and connectors side by side under the content,
    // then hands these to a handler on an object outside that tree. Nothing is built here: the
    // benchmarks call BuildLevelButtons once the references are set.
    LevelSelectionHandler* MakeMap() {
        engine::RectTransform& canvas = UiObject("MapCanvas", nullptr, {1920, 1080});
        canvas.gameObject().AddComponent<engine::Canvas>();
        engine::RectTransform& view = UiObject("View", &canvas.transform(), {1620, 570});
        auto* scroll = view.gameObject().AddComponent<engine::ScrollRect>();
        scroll->vertical = false;
        scroll->inertia = false;
        scroll->movementType = engine::MovementType::Clamped;
        engine::RectTransform& content = UiObject("Content", &view.transform(), {0, 0});
        // Anchored to the view's left edge over its full height, with the pivot on the left, the
        // content grows rightwards as its sizeDelta.x is set.
        content.SetAnchors({0, 0}, {0, 1});
        content.pivot = {0, 0.5f};
        scroll->content = &content;
        engine::RectTransform& buttons = UiObject("Buttons", &content.transform(), {0, 0});
        engine::RectTransform& connectors = UiObject("Connectors", &content.transform(), {0, 0});
        buttons.SetAnchors({0, 0}, {1, 1});
        connectors.SetAnchors({0, 0}, {1, 1});
        auto* handler = engine::GameObject::Create("Map")->AddComponent<LevelSelectionHandler>();
        handler->scrollRect = scroll;
        handler->LevelButtonsParent = &buttons.transform();
        handler->LevelButtonConnectorParent = &connectors.transform();
        handler->LevelButtonPoolSize = 25;
        std::string error;
        handler->LevelButtonTemplate.Set(session->Assets()->Load<engine::Template>("templates/ui/LevelButton", error));
        handler->LevelButtonConnectorTemplate.Set(
            session->Assets()->Load<engine::Template>("templates/ui/LevelButtonConnector", error));
        return handler;
    }
};

// The rig is made once, outside the timing; each round rebuilds the buttons on the same map and
// centres the middle of the catalogue.
void BM_BuildLevelMapOf1000Levels(benchmark::State& state) {
    MapRig rig;
    for (auto _ : state) {
        rig.map->BuildLevelButtons();
        rig.map->SetScrollPositionToLevel(500, false, 0);
    }
    state.counters["levels"] = rig.map->levelButtonAmount;
}
BENCHMARK(BM_BuildLevelMapOf1000Levels)->Unit(benchmark::kMicrosecond);

void BM_ScrollFrameByOneButton(benchmark::State& state) {
    MapRig rig;
    LevelSelectionHandler& map = *rig.map;
    map.BuildLevelButtons();
    map.SetScrollPositionToLevel(100, false, 0);
    // Read after BuildLevelButtons, because the content starts with a width of 0 and scrollTo
    // divides by this value.
    const float width = map.ContentRectTransform->sizeDelta.x;
    auto scrollTo = [&](int gon) {
        map.scrollRect->SetHorizontalNormalizedPosition(map.AllLevelButtonPositions[static_cast<std::size_t>(gon)].x /
                                                        width);
    };
    // The frames scroll to and fro over levels 100 to 800, one button a frame; once over that stretch first, so
    // the slots' texts have held their longest strings.
    int gon = map.previouslyCentermostLevelIndex;
    int direction = 1;
    // Turns round before stepping past an end: at 800 going up, 801 is out of range, so the next
    // level is 799. The start has to lie within 100 to 800; from 50 it would only swing between 49
    // and 50.
    auto next = [&] {
        if (gon + direction > 800 || gon + direction < 100) direction = -direction;
        gon += direction;
        scrollTo(gon);
    };
    // 1,400 steps are 700 up and 700 back when starting from level 100.
    for (int i = 0; i < 1400; ++i) next();
    // Allocations over ten thousand frames, counted apart from the timed loop.
    const long long refreshes = map.RefreshCount();
    // Both baselines are taken after the warm-up, so its allocations and refreshes stay out of the
    // counters.
    const long long allocations = test_support::AllocationCount().load();
    for (int i = 0; i < 10000; ++i) next();
    state.counters["allocations_per_10000_frames"] =
        static_cast<double>(test_support::AllocationCount().load() - allocations);
    state.counters["refreshes_per_frame"] = static_cast<double>(map.RefreshCount() - refreshes) / 10000.0;
    // Carries on from the level and direction the counted frames ended with. No World tick runs
    // here, so a "frame" is the scroll position being set and the work that call sets off.
    for (auto _ : state) next();
}
BENCHMARK(BM_ScrollFrameByOneButton)->Unit(benchmark::kMicrosecond);

}  // namespace
