// The shared base materials load by path without a window, each once, and
// renderers in data files name them by that path.
#include <filesystem>
#include <gtest/gtest.h>

#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonValues.h"
#include "engine/data/LoadContext.h"
#include "engine/graphics/GraphicsClasses.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/ClassRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Walks the folder instead of a fixed list, so a newly added material is checked without touching
// the test.
TEST(BaseMaterialsTest, EveryBaseMaterialLoadsByPathOnce) {
    GraphicsClasses::Register();
    World world;
    AssetDatabase assets(world, SIDESTUNT_RESOURCE_DIR);
    // Counts what was really checked; without it an empty folder would pass, as the loop would
    // never run.
    int count = 0;
    const std::filesystem::path folder = std::filesystem::path(SIDESTUNT_RESOURCE_DIR) / "materials";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Other files and subfolders may sit in the folder and are skipped.
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        std::string error;
        const std::shared_ptr<Material> m = assets.Load<Material>("materials/" + name, error);
        ASSERT_NE(m, nullptr) << error;
        EXPECT_EQ(m->name, name);
        // Compares two yes-or-no answers: alpha above 0.99 must go with transparent off, and
        // anything lower with transparent on.
        EXPECT_EQ(m->color.a > 0.99f, !m->transparent);  // only see-through ones are see-through
        // The same pointer for the name with its extension shows that the material was not loaded
        // twice.
        EXPECT_EQ(assets.Load<Material>("materials/" + name + ".json", error), m);
        ++count;
    }
    EXPECT_GE(count, 11);
}

TEST(BaseMaterialsTest, ARendererNamesItsMaterialsByPath) {
    GraphicsClasses::Register();
    World world;
    AssetDatabase assets(world, SIDESTUNT_RESOURCE_DIR);
    MeshRenderer& renderer = *GameObject::Create("Ground")->AddComponent<MeshRenderer>();
    // The context needs the database, since the paths in the JSON are loaded through it during the
    // read.
    LoadContext context("test", &assets);
    const ClassInfo* info = ClassRegistry::Find("MeshRenderer");
    ASSERT_NE(info, nullptr);
    const auto fields = nlohmann::json::parse(R"({"sharedMaterials": ["materials/Sand", "materials/Nope"]})");
    // The result is not checked, because one of the two paths is meant to fail. The good entry
    // must be kept all the same.
    JsonValues::ReadFields(info->fields, fields, info->fromObject(&renderer), context);
    // The missing material keeps its slot as null, so the entries after a bad path would not move
    // up.
    ASSERT_EQ(renderer.sharedMaterials.size(), 2u);
    ASSERT_NE(renderer.sharedMaterials[0].Get(), nullptr);
    EXPECT_EQ(renderer.sharedMaterials[0]->name, "Sand");
    // A missing one is reported, not made up.
    EXPECT_EQ(renderer.sharedMaterials[1].Get(), nullptr);
    ASSERT_EQ(context.Errors().size(), 1u);
    EXPECT_NE(context.Errors()[0].find("materials/Nope"), std::string::npos) << context.Errors()[0];
}

}  // namespace
}  // namespace engine
