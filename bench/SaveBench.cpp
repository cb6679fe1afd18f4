// One write of the save store as the game makes it: 70 keys, one of them the
// 20 KB profile snapshot, serialized and flushed to the device.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdlib.h>
#include <string>

#include "core/LocalDataManager.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

// Gives the store a fresh directory to write in and deletes it with everything inside at the end
// of the scope, so runs do not read each other's saves.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sidestunt-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string itself, so the path is copied only
        // after it succeeds.
        if (mkdtemp(pattern.data())) path_ = pattern;
        engine::Application::SetPersistentDataPath(path_.string());
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    std::filesystem::path path_;
};

// One snapshot of 20,480 characters plus key1 to key69 make the 70 keys; key2 holds 74. The store
// is created as a component, so a World must exist first.
LocalDataManager& FilledStore() {
    LocalDataManager& store = *engine::GameObject::Create("Store")->AddComponent<LocalDataManager>();
    store.SaveStringToData(LocalDataManager::SNAPSHOT_KEY(), std::string(20 * 1024, 'j'));
    for (int i = 1; i < 70; ++i) store.SaveIntToData("key" + std::to_string(i), i * 37, true);
    return store;
}

void BM_SaveStore(benchmark::State& state) {
    // Declared before the world, so the world and its store are destroyed while the directory
    // still exists.
    BenchFolder folder;
    engine::World world;
    LocalDataManager& store = FilledStore();
    for (auto _ : state) {
        if (!store.Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveStore)->Unit(benchmark::kMicrosecond);

void BM_EncodeStore(benchmark::State& state) {
    BenchFolder folder;
    engine::World world;
    LocalDataManager& store = FilledStore();
    LocalDataManager::SerializableData data;
    for (const auto& [key, value] : store.Data()) {
        // Keys and values go into parallel lists, where equal positions belong together. The
        // copying is done before the loop, so only the encoding is timed, without the file write.
        data.Keys.push_back(key);
        data.Values.push_back(value);
    }
    for (auto _ : state) benchmark::DoNotOptimize(data.ToBytes());
}
BENCHMARK(BM_EncodeStore)->Unit(benchmark::kMicrosecond);

}  // namespace
