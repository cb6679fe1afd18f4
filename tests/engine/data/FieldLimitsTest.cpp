/*
 * Checks that numbers in data files are held to the range their class declares in its Limits
 * table, and that very deep object chains load. Beam and BeamSettings supply the tables; BeamScene
 * wraps a piece of JSON into a whole scene, which each case writes to a fresh folder and loads in
 * a fresh World. Scenes report a refusal through the log, while assets hand it back in an error
 * string. The last test builds a long chain of parents and takes it through loading, copying and
 * destruction.
 */
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/SettingsAsset.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace engine::test {
namespace {

// A component whose numbers size a mesh and an allocation, with its limits table.
class Beam final : public Behaviour {
public:
    struct Piece {
        static void Describe(Fields<Piece>& f) { f("spacing", &Piece::spacing); }
        float spacing = 1;
    };
    struct Shape {
        static void Describe(Fields<Shape>& f) {
            f("length", &Shape::length);
            f("segments", &Shape::segments);
        }
        float length = 10;
        int segments = 4;
    };
    // Each entry is a field path with its lowest and highest value. A dot steps into a nested
    // struct or into the elements of a list, so "pieces.spacing" holds for every piece, and "size"
    // holds for each of the three components. The upper end itself is allowed: 1000 segments load.
    static constexpr FieldLimit Limits[] = {
        {"shape.length", 0, 5000},
        {"shape.segments", 1, 1000},
        {"size", 0, 100},
        {"pieces.spacing", 0.01, 100},
    };
    static void Describe(Fields<Beam>& f) {
        f("shape", &Beam::shape);
        f("size", &Beam::size);
        f("pieces", &Beam::pieces);
        f("label", &Beam::label);
    }
    // The defaults lie inside the limits above, so a Beam with no fields in its file is a valid
    // one. A new default or a tighter limit should keep it so.
    Shape shape;
    Vector3 size = Vector3::one();
    std::vector<Piece> pieces;
    std::string label;
};

class BeamSettings final : public SettingsAsset {
public:
    static constexpr FieldLimit Limits[] = {{"count", 0, 64}};
    static void Describe(Fields<BeamSettings>& f) { f("count", &BeamSettings::count); }
    int count = 8;
};

// Adds this file's two classes to the shared ones, and is called at the start of each test, before
// anything is read.
void Register() {
    RegisterTestClasses();
    ClassRegistry::Register<Beam>("Beam");
    ClassRegistry::Register<BeamSettings>("BeamSettings");
}

// Both arguments are pasted in as raw JSON. The second lands right after the name, inside the
// object, so it must begin with a comma, as in the "position" case; left empty, it adds nothing.
std::string BeamScene(const std::string& fields, const std::string& object = "") {
    return R"({"objects": [{"id": 1, "name": "Span")" + object +
           R"(, "components": [{"id": 2, "type": "Beam", "fields": )" + fields + "}]}]}";
}

// A number outside its class's table is refused when the file is read, with
// the file, the object, the component and the field named; nothing is built.
TEST(FieldLimitsTest, AValueOutOfRangeIsRefusedNamingFileObjectAndField) {
    Register();
    struct Case {
        std::string text;
        std::optional<std::string> message;  ///< none: loads
    };
    const std::string at = R"(scenes/Span.json: object 1 "Span", component "Beam", )";
    // The first case sits on the upper bounds, with segments 1000 and a size component of 100.
    // 2147483647 is the largest 32-bit int, so it reads as an integer and only the range stops it.
    // An index after the field tells which element failed: size [1, 1e9, 1] fails at [1]. A string
    // such as "1e30" is not a number and loads. Position and scale belong to the object, not to
    // Beam, yet they are limited too.
    const Case cases[] = {
        {BeamScene(R"({"shape": {"length": 4000, "segments": 1000}, "size": [1, 2, 100], "pieces": [{"spacing": 2}]})"),
         std::nullopt},
        {BeamScene(R"({"shape": {"length": 1e30}})"),
         at + R"(field "shape.length": 1e+30 is out of range (0 to 5000))"},
        {BeamScene(R"({"shape": {"length": -1}})"), at + R"(field "shape.length": -1 is out of range (0 to 5000))"},
        {BeamScene(R"({"shape": {"segments": 0}})"), at + R"(field "shape.segments": 0 is out of range (1 to 1000))"},
        {BeamScene(R"({"shape": {"segments": 2147483647}})"), at + R"(field "shape.segments": 2147483647 is out of)"},
        {BeamScene(R"({"size": [1, 1e9, 1]})"), at + R"(field "size"[1]: 1000000000 is out of range (0 to 100))"},
        {BeamScene(R"({"pieces": [{"spacing": 1}, {"spacing": 0}]})"),
         at + R"(field "pieces.spacing"[1]: 0 is out of range (0.01 to 100))"},
        {BeamScene(R"({"label": "1e30"})"), std::nullopt},
        {BeamScene("{}", R"(, "position": [1e30, 0, 0])"),
         R"(scenes/Span.json: object 1 "Span", field "position"[0]: 1e+30 is out of range)"},
        {BeamScene("{}", R"(, "scale": [1, 1, 1e9])"), R"(object 1 "Span", field "scale"[2]: 1000000000 is out of)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("scenes/Span.json", c.text);
        // World, database and source are new for each case, so nothing an earlier case loaded or
        // logged can satisfy a later check. The database refers to the World and is declared after
        // it, so it goes first.
        World world;
        AssetDatabase assets(world, dir.Path());
        world.Scenes().SetSource(std::make_unique<JsonSceneSource>(dir.Path()));
        LogCapture log;
        // The load must succeed exactly when the case has no message.
        EXPECT_EQ(world.Scenes().LoadScene("Span"), !c.message) << c.text;
        if (c.message) {
            EXPECT_TRUE(log.Contains(*c.message, LogLevel::Error))
                << c.text << "\n  want: " << *c.message
                << "\n  got: " << (log.Lines().empty() ? "" : log.Lines()[0].text);
            // A refused scene must not linger as a loaded but empty one.
            EXPECT_TRUE(world.LoadedScenes().empty());
        }
    }
}

TEST(FieldLimitsTest, SettingsAssetsAndTemplatesAreCheckedToo) {
    Register();
    TempDir dir;
    // One above the limit of 64, the nearest integer that has to fail.
    dir.Write("settings/Beams.json", R"({"type": "BeamSettings", "fields": {"count": 65}})");
    dir.Write("templates/Span.json", BeamScene(R"({"shape": {"length": 1e30}})"));
    World world;
    AssetDatabase assets(world, dir.Path());
    std::string error;
    EXPECT_FALSE(assets.Load("settings/Beams", error));
    EXPECT_NE(error.find(R"(settings/Beams.json: field "count": 65 is out of range (0 to 64))"), std::string::npos)
        << error;
    // Load fills the same string again, so the check that follows depends on this call's message,
    // not on the one before.
    EXPECT_FALSE(assets.Load("templates/Span", error));
    EXPECT_NE(error.find(R"(templates/Span.json: object 1 "Span", component "Beam", field "shape.length")"),
              std::string::npos)
        << error;
}

// Loading is linear in the depth of a chain of parents and needs no recursion:
// a chain 50,000 deep is read, built, activated, copied as a template and
// destroyed (SceneLoadBench times it).
TEST(DeepHierarchyTest, AChainFiftyThousandDeepLoadsCopiesAndGoes) {
    Register();
    constexpr int kDepth = 50000;
    std::string text = R"({"objects": [)";
    // Object i names i - 1 as its parent and sits one unit along x from it: object 3 gets parent
    // 2. The first gets parent 0, which stands for no parent, so the file has a single root.
    for (int i = 1; i <= kDepth; ++i) {
        if (i > 1) text += ",";
        text += R"({"id": )" + std::to_string(i) + R"(, "name": "L", "parent": )" + std::to_string(i - 1) +
                R"(, "position": [1, 0, 0]})";
    }
    text += "]}";
    TempDir dir;
    dir.Write("scenes/Chain.json", text);
    dir.Write("templates/Chain.json", text);
    World world;
    AssetDatabase assets(world, dir.Path());
    world.Scenes().SetSource(std::make_unique<JsonSceneSource>(dir.Path()));
    // The steps below use the scene's root without another check, so a failed load has to end the
    // test here.
    ASSERT_TRUE(world.Scenes().LoadScene("Chain"));
    std::vector<GameObject*> roots;
    world.Scenes().GetActiveScene().GetRootGameObjects(roots);
    ASSERT_EQ(roots.size(), 1u);
    // Walks down in a loop, so the test itself needs no deep call stack either. Each of the 50,000
    // objects adds 1 to x, which puts the leaf at 50,000 in world space.
    const Transform* leaf = &roots[0]->transform();
    while (leaf->ChildCount() > 0) leaf = leaf->GetChild(0);
    EXPECT_FLOAT_EQ(leaf->Position().x, static_cast<float>(kDepth));
    EXPECT_TRUE(leaf->gameObject().ActiveInHierarchy());

    std::string error;
    auto chain = assets.Load<Template>("templates/Chain", error);
    ASSERT_TRUE(chain) << error;
    GameObject* copy = world.Instantiate(*chain);
    ASSERT_TRUE(copy);
    copy->transform().SetPosition(Vector3(0, 5, 0));  // marks all 50,000 below it
    const Transform* copyLeaf = &copy->transform();
    while (copyLeaf->ChildCount() > 0) copyLeaf = copyLeaf->GetChild(0);
    // The links offset only x, so the leaf's y is the root's alone. Reading 5 here shows that the
    // move reached the bottom of the copy.
    EXPECT_FLOAT_EQ(copyLeaf->Position().y, 5.0f);
    // Destroying both chains by hand makes their removal part of the test instead of leaving it to
    // the World's destructor.
    world.DestroyImmediate(copy);
    world.DestroyImmediate(roots[0]);
}

}  // namespace
}  // namespace engine::test
