// The scene and template loader: a file of any bytes is parsed, checked
// (structure, classes, ids, parents, every field and its limits) and built
// into a scene asleep, or refused with its errors. Every class of the game may
// be named, and asset references resolve against the game's own resources.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameClasses.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonFile.h"
#include "engine/data/LoadContext.h"
#include "engine/data/SceneDocument.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

namespace {

struct Loader {
    Loader() {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        GameClasses::Register();
    }
    engine::World world;
    engine::AssetDatabase assets{world, SIDESTUNT_RESOURCE_DIR};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Loader* loader = new Loader();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto root = engine::JsonFile::Parse(text, error);
    if (!root) return 0;
    engine::LoadContext context("scenes/Fuzz.json", &loader->assets);
    const auto document = engine::SceneDocument::Parse(*root, context);
    if (!document) return 0;
    const engine::Scene scene = loader->world.CreateScene("Fuzz", -1, engine::SceneRole::Normal);
    std::vector<engine::GameObject*> roots;
    document->Build(loader->world, scene, context, roots);
    loader->world.RemoveScene(scene);
    return 0;
}
