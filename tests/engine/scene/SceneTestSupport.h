/*
 * Gives scene tests a shared log of lifecycle calls, a behaviour that writes to it, and a scene
 * source whose scenes are built by functions. The fixture registers the behaviour, empties the log
 * and owns one world; a test then adds recorders, ticks frames and compares what Take hands back.
 * The log outlives the worlds, so the clearing in the fixture's constructor is what keeps one
 * test's calls out of the next.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ClassRegistry.h"
#include "engine/scene/SceneSource.h"
#include "engine/scene/World.h"

namespace engine::test {

/// Everything the recorders saw, as "name:Call" lines.
inline std::vector<std::string>& Calls() {
    // The function is inline, so the test files of one program that include this header share this
    // single vector. Callers get a reference and append to it or clear it directly.
    static std::vector<std::string> calls;
    return calls;
}

/// Records its lifecycle calls under its object's name.
class Recorder : public Behaviour {
public:
    static void Describe(Fields<Recorder>& f) { f("label", &Recorder::label); }
    std::string label;
    int updates = 0;
    int fixedUpdates = 0;

protected:
    void Note(const char* what) { Calls().push_back(gameObject().Name() + ":" + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        ++fixedUpdates;
        Note("FixedUpdate");
    }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

/// Builds scenes from functions, so scene tests need no files.
class CodeSceneSource final : public SceneSource {
public:
    using Builder = std::function<void(World&, Scene)>;
    std::vector<std::string> buildList;
    std::map<std::string, Builder> builders;

    int BuildIndexOf(const std::string& name) const override {
        // With duplicates in the list the first index wins; an unlisted name gives -1.
        for (std::size_t i = 0; i < buildList.size(); ++i) {
            if (buildList[i] == name) return static_cast<int>(i);
        }
        return -1;
    }
    std::string NameOfBuildIndex(int index) const override {
        return index >= 0 && index < static_cast<int>(buildList.size()) ? buildList[static_cast<std::size_t>(index)]
                                                                        : std::string();
    }
    std::unique_ptr<SceneContent> Read(const std::string& name, std::string& error) override {
        auto it = builders.find(name);
        if (it == builders.end()) {
            error = "no scene named " + name;
            return nullptr;
        }
        struct Content final : SceneContent {
            Builder build;
            bool Build(World& world, Scene scene, std::string&) override {
                build(world, scene);
                return true;
            }
        };
        auto content = std::make_unique<Content>();
        // Copies the builder, so the content can still build after the map entry is replaced or
        // removed.
        content->build = it->second;
        return content;
    }
};

/// A world with the recorder registered and the call log cleared.
class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        ClassRegistry::Register<Recorder>("Recorder");
        Calls().clear();
    }
    void Frames(int n, double seconds = FrameLoop::HeadlessFrameSeconds) {
        for (int i = 0; i < n; ++i) world.Tick(seconds);
    }
    /// Calls since the last Take, then clears them.
    std::vector<std::string> Take() {
        // A moved-from vector has unspecified contents, so the clear below is what guarantees an
        // empty log.
        std::vector<std::string> out = std::move(Calls());
        Calls().clear();
        return out;
    }
    World world;
};

}  // namespace engine::test
