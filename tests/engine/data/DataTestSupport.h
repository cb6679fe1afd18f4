/*
 * Shared fixtures for the data tests: classes that describe their fields by name, so files can
 * fill them, plus a scratch folder to write such files into. A test calls RegisterTestClasses
 * before it loads a file that names one of these classes, then reads the members back to see what
 * arrived. Target and TestTips also keep counters and flags that wired calls and load hooks
 * change, which shows that a call reached its object. TempDir owns a folder for as long as the
 * object lives, so anything that reads from it has to finish first.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/ClassRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SettingsAsset.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

namespace engine::test {

// The values leave gaps, so an enumerator's value and its position differ: Cheerful is second in
// the list but has the value 2, and Furious is third but has the value 7.
enum class Mood { Calm = 0, Cheerful = 2, Furious = 7 };

struct Stats {
    static void Describe(Fields<Stats>& f) {
        f("health", &Stats::health);
        f("armor", &Stats::armor);
        f("levels", &Stats::levels);
    }
    // The defaults are not zero, so a test can tell a field the file left out (health stays 10)
    // from one it set to 0.
    int health = 10;
    float armor = 0.5f;
    std::vector<int> levels;
};

class TestTips final : public SettingsAsset {
public:
    // The strings are the names a file uses. The two counters are not listed, so they are no part
    // of the described fields and change through OnLoaded and Count alone.
    static void Describe(Fields<TestTips>& f) {
        f("tips", &TestTips::tips);
        f("weight", &TestTips::weight);
        f("next", &TestTips::next);
        f("holder", &TestTips::holder);
        f.Method("Count", &TestTips::Count);
    }
    void OnLoaded() override { ++loadedCalls; }
    void Count() { ++counted; }

    std::vector<std::string> tips;
    float weight = 1;
    AssetRef<TestTips> next;
    Ref<GameObject> holder;  // assets may declare one but must leave it empty
    int loadedCalls = 0;
    int counted = 0;
};

/// What references and wired calls point at. Counts live instances, so a
/// test can tell that a failed load left nothing behind.
class Target final : public Behaviour {
public:
    // Fields and methods are described separately: a file can set only label, while the five
    // methods are there for wired calls. They cover no argument, int, string, float and bool.
    static void Describe(Fields<Target>& f) {
        f("label", &Target::label);
        f.Method("Ping", &Target::Ping);
        f.Method("Add", &Target::Add);
        f.Method("Say", &Target::Say);
        f.Method("Scale", &Target::Scale);
        f.Method("Toggle", &Target::Toggle);
    }
    // One count for the whole process, kept in a function-local static so that the header needs no
    // separate definition. It carries over from test to test, so a Target that outlives its test
    // would upset a later check for 0.
    static int& Live() {
        static int live = 0;
        return live;
    }
    Target() { ++Live(); }
    ~Target() override { --Live(); }

    void Ping() { ++pings; }
    void Add(int n) { total += n; }
    void Say(const std::string& words) { said = words; }
    void Scale(float f) { scale = f; }
    void Toggle(bool on) { toggled = on; }

    std::string label;
    int pings = 0;
    int total = 0;
    std::string said;
    float scale = 1;
    bool toggled = false;
    bool awoke = false;

protected:
    void Awake() override { awoke = true; }
};

/// A field of every saved kind.
class Everything final : public Behaviour {
public:
    static void Describe(Fields<Everything>& f) {
        f("flag", &Everything::flag);
        f("count", &Everything::count);
        f("big", &Everything::big);
        f("speed", &Everything::speed);
        f("precise", &Everything::precise);
        f("title", &Everything::title);
        f("mood", &Everything::mood);
        f("small", &Everything::small);
        f("v2", &Everything::v2);
        f("v3", &Everything::v3);
        f("v4", &Everything::v4);
        f("turn", &Everything::turn);
        f("tint", &Everything::tint);
        f("area", &Everything::area);
        f("curve", &Everything::curve);
        f("target", &Everything::target);
        f("other", &Everything::other);
        f("pivot", &Everything::pivot);
        f("targets", &Everything::targets);
        f("stats", &Everything::stats);
        f("waves", &Everything::waves);
        f("tips", &Everything::tips);
        f("spawn", &Everything::spawn);
        f("onFire", &Everything::onFire);
    }
    bool flag = false;
    int count = 0;
    std::int64_t big = 0;
    float speed = 0;
    double precise = 0;
    std::string title;
    Mood mood = Mood::Calm;
    std::uint8_t small = 0;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion turn;
    Color tint;
    Rect area;
    AnimationCurve curve;
    Ref<Target> target;
    Ref<GameObject> other;
    Ref<Transform> pivot;
    std::vector<Ref<Target>> targets;
    Stats stats;
    std::vector<Stats> waves;
    AssetRef<TestTips> tips;
    AssetRef<Template> spawn;
    CallbackList onFire;
};

// Many tests call this in the same process, so it has to stay harmless to run again. The strings
// are what a file writes as "type".
inline void RegisterTestClasses() {
    ClassRegistry::Register<Target>("Target");
    ClassRegistry::Register<Everything>("Everything");
    ClassRegistry::Register<TestTips>("TestTips");
}

/// A fresh folder under the system temp folder, removed with the object.
class TempDir {
public:
    TempDir() {
        // The random number keeps apart test processes that run at once; the counter keeps apart
        // folders made within one process, even if the random source repeats itself.
        static std::atomic<int> counter{0};
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("sidestunt-data-" + std::to_string(random()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The overload with an error code does not throw for a file system error, which matters in
        // a destructor. A folder that can't be removed is left behind without a word.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, and the first of the two to go would take
    // it from the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    void Write(const std::string& relative, const std::string& text) const {
        // Parent folders are made on the way, so "scenes/Sub/Dangling.json" needs no preparation.
        // Binary mode keeps the bytes as given, which the line and column checks count on, and the
        // temporary stream closes at the end of its statement, so the file is complete on return.
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(path_ / relative); }

private:
    std::filesystem::path path_;
};

/// The folder the checked-in fixtures live in.
inline std::filesystem::path TestData() { return SIDESTUNT_TEST_DATA_DIR; }

}  // namespace engine::test
