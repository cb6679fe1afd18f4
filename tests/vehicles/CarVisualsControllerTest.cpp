// A car shows the parts chosen for it: models made once per index and then
// switched, paint jobs with a checked index, default flames, the fitted part
// ids of its own model only, and built-in tyres for tyre parts without a model.
#include <gtest/gtest.h>

#include "PresentationWorld.h"
#include "engine/graphics/MeshRenderer.h"
#include "vehicles/CarPartPaintJobChanger.h"
#include "vehicles/CarVisualsController.h"

namespace vehicles_test {
namespace {

// Checks that choosing a part by index shows the right model, material or force on a car, and that
// models are reused and not made again. Most tests spawn a Camaro as a computer car and call
// SetCarPart or Initialize directly, without stepping the world, then read the controller's model
// maps and current indices. Two tests change the data around the controller: one swaps the
// Camaro's catalogue entry for one without tyre models, the other builds a bare object by hand
// with only flame mounts.
int ShownModels(const std::map<int, engine::Ref<engine::GameObject>>& models) {
    int n = 0;
    for (const auto& [i, m] : models) n += m && m->ActiveSelf();
    return n;
}

class CarVisualsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.Loaded());
        car = w.Spawn(Car::Camaro, false);
        ASSERT_NE(car, nullptr);
        visuals = car->GetComponent<CarVisualsController>();
        ASSERT_NE(visuals, nullptr);
    }
    PresentationWorld w;
    CarController* car = nullptr;
    CarVisualsController* visuals = nullptr;
};

TEST_F(CarVisualsTest, AnEngineSwitchedBackAndForthIsMadeOnce) {
    // Spawning may already have made models, so the test counts from here.
    const int before = visuals->ModelsCreated();
    for (const int index : {3, 5, 3, 5, 3}) {
        visuals->SetCarPart(CarPart::Engine, index);
        // The part's transform has to follow each switch, also when the model comes from the map
        // and is not new.
        EXPECT_EQ(visuals->GetCarPartTransform(CarPart::Engine), &visuals->engineModels.at(index)->transform());
        EXPECT_EQ(ShownModels(visuals->engineModels), 1);
    }
    // Five switches between two indices leave two entries: the models of 3 and 5 stay in the map
    // while hidden, ready to be shown again.
    EXPECT_EQ(visuals->engineModels.size(), 2u);
    EXPECT_EQ(visuals->ModelsCreated() - before, 2);
    EXPECT_EQ(visuals->GetCarPartTransform(CarPart::Spoiler), nullptr);
}

TEST_F(CarVisualsTest, APaintIndexPastTheMaterialsResetsToTheFirst) {
    ASSERT_EQ(visuals->Materials.size(), 4u);
    // Set-up order: the accessory is made before the paint index is checked.
    visuals->currentAccessories = 1;
    // Four materials allow indices 0 to 3, so 9 falls back to 0, and the accessory made on the way
    // must end up in that same first material.
    visuals->SetCarPart(CarPart::Paintjob, 9);
    EXPECT_EQ(visuals->currentPaintjob, 0);
    const auto first = visuals->Materials[0].Shared();
    EXPECT_EQ(visuals->CarMaterial(), first);
    auto* changer = visuals->accessoriesModels.at(1)->GetComponentInChildren<CarPartPaintJobChanger>(true);
    ASSERT_NE(changer, nullptr);
    // The renderers are gathered once and read again after the second paint job, so the new
    // material must reach the existing accessory and not a fresh copy of it.
    std::vector<engine::MeshRenderer*> painted;
    changer->gameObject().GetComponentsInChildren(painted, true);
    ASSERT_FALSE(painted.empty());
    for (auto* r : painted) EXPECT_EQ(r->sharedMaterials[0].Shared(), first);

    visuals->SetCarPart(CarPart::Paintjob, 2);
    EXPECT_EQ(visuals->CarMaterial(), visuals->Materials[2].Shared());
    EXPECT_EQ(ShownModels(visuals->paintJobModels), 1);  // the stripes of job 2
    for (auto* r : painted) EXPECT_EQ(r->sharedMaterials[0].Shared(), visuals->Materials[2].Shared());
}

TEST_F(CarVisualsTest, AnotherCarsPartIdsAreIgnored) {
    const CarDataManager* data = CarDataManager::Instance;
    ASSERT_NE(data, nullptr);
    // Only the middle id belongs to a Camaro. The engine and exhaust ids are valid parts of the
    // Charger, and their slots stay at index 0 instead of taking 5 and 1.
    const std::vector<int> parts = {data->GetCarPartID(Car::Charger, CarPart::Engine, 5),
                                    data->GetCarPartID(Car::Camaro, CarPart::Spoiler, 2),
                                    data->GetCarPartID(Car::Charger, CarPart::Exhaust, 1)};
    visuals->Initialize(Car::Camaro, parts);
    EXPECT_EQ(visuals->currentEngine, 0);
    EXPECT_EQ(visuals->currentSpoiler, 2);
    EXPECT_EQ(visuals->currentExhaust, 0);
    EXPECT_TRUE(visuals->Spoilers[2]->ActiveSelf());
    EXPECT_FALSE(visuals->Spoilers[0]->ActiveSelf());
}

TEST_F(CarVisualsTest, ThePlayersEnginePushesTwoPercentHarderPerIndex) {
    const float stock = car->CurrentForce();
    visuals->SetCarPart(CarPart::Engine, 5);
    EXPECT_FLOAT_EQ(car->CurrentForce(), stock);  // a computer car's engine force is its own
    car->InitializeCar(true, Car::Camaro);
    visuals->SetCarPart(CarPart::Engine, 5);
    // Index 5 at two percent each is ten percent, so the force is 1.1 times the one read before
    // any engine was chosen.
    EXPECT_NEAR(car->CurrentForce(), stock * 1.1f, stock * 1e-4f);
}

TEST_F(CarVisualsTest, TyresWithoutATemplateSwitchTheBuiltInModels) {
    // The Camaro's catalogue without tyre models, and three built-in sets.
    CarPartInfo* info = CarPartInfo::Instance;
    ASSERT_NE(info, nullptr);
    // This is a reference into the shared catalogue's array, so assigning to it below changes what
    // the controller finds for the Camaro. The car was spawned before that, with the full entry.
    auto& slot = info->carPartInfoAssetsArray[static_cast<std::size_t>(Car::Camaro)];
    auto bare = std::make_shared<CarPartInfoAsset>(*slot);
    for (auto& entry : bare->Tires.carPartInfoContainers) entry.template_ = {};
    slot = engine::AssetRef<CarPartInfoAsset>(bare);
    visuals->Tires.clear();
    for (int k = 0; k < 3; ++k) {
        CarVisualsController::TireReferences set;
        for (int i = 0; i < 2; ++i) set.array.emplace_back(engine::GameObject::Create("BuiltInTyre"));
        visuals->Tires.push_back(set);
    }
    // A copy of the map, taken before the switch, so that a model added by it would show as a
    // difference in size.
    const auto made = visuals->tireModels;
    visuals->SetCarPart(CarPart::Tire, 1);
    // Choosing index 1 must also hide sets 0 and 2, whose tyres were created active.
    for (int k = 0; k < 3; ++k)
        for (const auto& tyre : visuals->Tires[static_cast<std::size_t>(k)].array)
            EXPECT_EQ(tyre->ActiveSelf(), k == 1) << "set " << k;
    EXPECT_EQ(visuals->tireModels.size(), made.size());  // nothing made
}

TEST(CarVisualsFixtureTest, OneExhaustPartGivesDefaultFlamesOnceOnActiveMounts) {
    PresentationWorld w;
    ASSERT_TRUE(w.Loaded());
    engine::GameObject* root = engine::GameObject::Create("Bike");
    auto* visuals = root->AddComponent<CarVisualsController>();
    visuals->CarType = Car::Mopo;  // no exhaust parts in the catalogue
    engine::GameObject* group = engine::GameObject::Create("ExhaustFlames");
    group->transform().SetParent(&root->transform(), false);
    std::vector<engine::GameObject*> mounts;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* m = engine::GameObject::Create("Mount");
        m->transform().SetParent(&group->transform(), false);
        visuals->ExhaustFlamesParent.emplace_back(&m->transform());
        mounts.push_back(m);
    }
    // Switched off before the flames are asked for, so this mount has to be passed over.
    mounts[1]->SetActive(false);
    visuals->SetExhaustFlames();
    visuals->SetExhaustFlames();
    // The third request for flames, now by way of a part index; the active mount must still have a
    // single child.
    visuals->SetCarPart(CarPart::Exhaust, 1);
    EXPECT_EQ(mounts[0]->transform().ChildCount(), 1);
    EXPECT_EQ(mounts[1]->transform().ChildCount(), 0);
    // A result of 0 from rfind at position 0 means the name starts with this text; whatever
    // follows it does not matter.
    EXPECT_EQ(mounts[0]->transform().GetChild(0)->gameObject().Name().rfind("ExhaustFlamesDefault", 0), 0u);
}

}  // namespace
}  // namespace vehicles_test
