// Every car model gets its visible body, glass, driver and tyres when it is
// made: sized from its template, coloured its own way, tyres turning with the
// wheel models.
#include <gtest/gtest.h>
#include <set>
#include <tuple>

#include "CarTestWorld.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/math/Quaternion.h"
#include "vehicles/CarBodyModel.h"

namespace vehicles_test {
namespace {

using engine::Transform;

// Every step tolerates null: a failed Find, an object without a filter and a filter without a mesh
// all give a null result, so a single ASSERT_NE in the tests covers all three. The pointer owns
// nothing and is good while the filter's mesh lives.
const engine::Mesh* MeshOf(const Transform* t) {
    const auto* filter = t ? t->gameObject().GetComponent<engine::MeshFilter>() : nullptr;
    return filter ? filter->DrawnMesh().get() : nullptr;
}

// Looks at direct children and adds each comparison as 0 or 1. A count is needed because a lookup
// by name shows that a child exists, not that it is there twice.
int ChildrenNamed(const Transform& t, const std::string& name) {
    int n = 0;
    for (int i = 0; i < t.ChildCount(); ++i) n += t.GetChild(i)->gameObject().Name() == name;
    return n;
}

// Walks the enum from 0 up to NumberOfCars, so the values must be contiguous and that name must
// stay last. The cars stand 20 apart along z to keep them clear of each other.
TEST(CarBodyModelTest, EveryModelIsBuiltToItsSizeInItsOwnColours) {
    CarWorld w;
    ASSERT_TRUE(w.Loaded());
    // Equal colours collapse into one entry, so the size check after the loop fails as soon as two
    // models share a body colour.
    std::set<std::tuple<float, float, float>> colours;
    for (int i = 0; i < static_cast<int>(Car::NumberOfCars); ++i) {
        const Car car = static_cast<Car>(i);
        SCOPED_TRACE(CarName(car));
        CarController* controller = w.Spawn(car, false, engine::Vector3(0.0f, 0.0f, 20.0f * static_cast<float>(i)));
        ASSERT_NE(controller, nullptr);
        Transform* visual = controller->GetVisualModel();
        ASSERT_NE(visual, nullptr);
        const auto* model = visual->gameObject().GetComponent<CarBodyModel>();
        ASSERT_NE(model, nullptr);
        colours.insert({model->bodyColor.r, model->bodyColor.g, model->bodyColor.b});

        const engine::Mesh* body = MeshOf(visual->Find("BodyShapes/Body"));
        ASSERT_NE(body, nullptr);
        const engine::Vector3 size = body->GetBounds().size();
        EXPECT_GE(size.z, model->length);  // bumpers stand out at both ends
        // The bumpers may add less than 0.3 in total, both ends together: a length of 4.0 allows a
        // mesh from 4.0 up to just under 4.3.
        EXPECT_LT(size.z, model->length + 0.3f);
        // The mesh is 2% wider than the nominal width, so a width of 2.0 must measure 2.04, within
        // a millimetre.
        EXPECT_NEAR(size.x, model->width * 1.02f, 1e-3f);
        EXPECT_GE(body->GetBounds().max().y, model->chassisBottom + model->chassisHeight);
        // One colour per vertex, or the vertex colours checked below could not match the mesh.
        ASSERT_EQ(body->Colors().size(), body->Vertices().size());
        // The paint is the body material's colour over white paint areas.
        EXPECT_NE(std::find(body->Colors().begin(), body->Colors().end(), engine::Color::white()),
                  body->Colors().end());
        const auto* paint = visual->Find("BodyShapes/Body")->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_EQ(paint->sharedMaterials.size(), 1u);
        EXPECT_TRUE(paint->sharedMaterials[0]->vertexColors);
        EXPECT_EQ(paint->sharedMaterials[0]->color, model->bodyColor);
        // Bikes have no cabin to glaze.
        const Transform* glass = visual->Find("BodyShapes/Glass");
        // Glass has to be missing exactly when openTop is set; a closed car without it fails just
        // like an open one with it.
        EXPECT_EQ(glass == nullptr, model->openTop);
        if (glass) {
            EXPECT_TRUE(glass->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterials[0]->transparent);
        }

        const auto& tyres = controller->GetWheelModels();
        ASSERT_EQ(tyres.size(), model->Tyres.size());
        for (std::size_t t = 0; t < tyres.size(); ++t) {
            ASSERT_NE(tyres[t].Get(), nullptr);
            const engine::Mesh* wheel = MeshOf(tyres[t]->Find(CarBodyModel::kTyreShapeName));
            ASSERT_NE(wheel, nullptr) << "tyre " << t;
            // The wheel list starts with the two front wheels, and the later ones use the rear
            // radius.
            const float radius = t < 2 ? controller->FrontWheelRadius : controller->RearWheelRadius;
            // Height and length both equal the diameter, so the tyre is round about its x axis: a
            // radius of 0.35 must give 0.7 in y and in z.
            EXPECT_NEAR(wheel->GetBounds().size().y, radius * 2.0f, 1e-3f) << "tyre " << t;
            EXPECT_NEAR(wheel->GetBounds().size().z, radius * 2.0f, 1e-3f) << "tyre " << t;
        }
    }
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(Car::NumberOfCars));
}

// Compares the pose of one tyre shape before and after half a second of gas. The shape hangs under
// the wheel model, so it has to follow that model's spin.
TEST(CarBodyModelTest, TyresTurnWithTheWheelModelsWhileDriving) {
    CarWorld w;
    ASSERT_TRUE(w.Loaded());
    w.MakeLevel(GameState::NotStarted);
    CarController* car = w.Spawn(Car::Camaro);
    ASSERT_NE(car, nullptr);
    w.SettleAndStart(*car);
    // Index 2 is the first rear wheel.
    const Transform* shape = car->GetWheelModels()[2]->Find(CarBodyModel::kTyreShapeName);
    ASSERT_NE(shape, nullptr);
    // Taking out the car's own rotation leaves the tyre's turn relative to the body, so a car that
    // pitches or yaws as it pulls away does not count as a turning wheel.
    const engine::Quaternion before = engine::Quaternion::Inverse(car->transform().Rotation()) * shape->Rotation();
    w.Hold({.gas = true});
    w.Seconds(0.5f);
    const engine::Quaternion after = engine::Quaternion::Inverse(car->transform().Rotation()) * shape->Rotation();
    EXPECT_GT(engine::Quaternion::Angle(before, after), 10.0f);
}

// A copy already carries the built shapes, so its own start-up must not add a second set.
TEST(CarBodyModelTest, ACopyOfABuiltCarKeepsOneSetOfShapes) {
    CarWorld w;
    ASSERT_TRUE(w.Loaded());
    CarController* car = w.Spawn(Car::Charger, false);
    ASSERT_NE(car, nullptr);
    // The controller sits below the car's root object, and the whole root is copied so that the
    // visual model and the wheels come along.
    engine::GameObject* root = &car->transform().Parent()->gameObject();
    engine::GameObject* copy = w.World().Instantiate(*root);
    // Gives the copy its start-up before the count; without it a duplicate built at that time
    // would go unseen.
    w.Steps();
    auto* copied = copy->GetComponentInChildren<CarController>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(ChildrenNamed(*copied->GetVisualModel(), CarBodyModel::kPartsName), 1);
    for (const auto& tyre : copied->GetWheelModels()) {
        ASSERT_NE(tyre.Get(), nullptr);
        EXPECT_EQ(ChildrenNamed(*tyre, CarBodyModel::kTyreShapeName), 1);
    }
}

}  // namespace
}  // namespace vehicles_test
