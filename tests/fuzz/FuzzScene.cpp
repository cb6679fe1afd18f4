// The scene and template loader: a file of any bytes is parsed, checked and
// built into a scene asleep, or refused with its errors; the engine's own
// component classes are the ones it may name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClasses.h"
#include "engine/audio/AudioClasses.h"
#include "engine/camera/CameraClasses.h"
#include "engine/data/JsonFile.h"
#include "engine/data/LoadContext.h"
#include "engine/data/SceneDocument.h"
#include "engine/graphics/GraphicsClasses.h"
#include "engine/particles/ParticleClasses.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/UiClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::World* world = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        engine::PhysicsClasses::Register();
        engine::GraphicsClasses::Register();
        engine::UiClasses::Register();
        engine::AudioClasses::Register();
        engine::AnimationClasses::Register();
        engine::CameraClasses::Register();
        engine::ParticleClasses::Register();
        return new engine::World();
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto root = engine::JsonFile::Parse(text, error);
    if (!root) return 0;
    engine::LoadContext context("scenes/Fuzz.json", nullptr);
    const auto document = engine::SceneDocument::Parse(*root, context);
    if (!document) return 0;
    const engine::Scene scene = world->CreateScene("Fuzz", -1, engine::SceneRole::Normal);
    std::vector<engine::GameObject*> roots;
    document->Build(*world, scene, context, roots);
    world->RemoveScene(scene);
    return 0;
}
