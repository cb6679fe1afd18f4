#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

/// Hears only the enter messages, as most zone and prop behaviours do.
class EnterOnly : public Behaviour {
public:
    int enters = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnCollisionEnter(const Collision&) override { ++enters; }
};

class StayMessageTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {
protected:
    bool Trigger() const { return GetParam(); }

    // A build of two parts: kinematic inside a zone (trigger), or dropped onto a
    // static box (collision); either touches the plate every step of the test.
    void SetUp() override {
        plate = Object("Plate")->AddComponent<BoxCollider>();
        plate->size = Vector3(6, 2, 6);
        plate->isTrigger = Trigger();
        quiet = plate->gameObject().AddComponent<EnterOnly>();
        build = Object("Build", Vector3(0, Trigger() ? 0.0f : 1.5f, 0));
        auto* body = build->AddComponent<Rigidbody>();
        body->isKinematic = Trigger();
        body->useGravity = !Trigger();
        for (int i = 0; i < 2; ++i)
            Object("Part", build->transform().Position() + Vector3(static_cast<float>(i) - 0.5f, 0, 0), build)
                ->AddComponent<BoxCollider>();
        buildLog = build->AddComponent<ContactLog>();
    }

    std::string Stay(const std::string& other) const {
        return std::string(Trigger() ? "TriggerStay:" : "CollisionStay:") + other;
    }

    BoxCollider* plate = nullptr;
    GameObject* build = nullptr;
    EnterOnly* quiet = nullptr;
    ContactLog* buildLog = nullptr;
};

// Objects whose behaviours all keep the empty stay message are passed over once known;
// a listener added there later still hears every step, and one taken away hears nothing.
TEST_P(StayMessageTest, AListenerAddedToAQuietObjectHearsEveryStepFromThenOn) {
    Step(10);
    ASSERT_EQ(quiet->enters, 2);  // one per part
    const int before = buildLog->Count(Stay("Plate"));
    ASSERT_GT(before, 0);

    auto* late = plate->gameObject().AddComponent<ContactLog>();
    Step(5);
    EXPECT_EQ(late->Count(Stay("Part")), 2 * 5);
    EXPECT_EQ(buildLog->Count(Stay("Plate")) - before, 2 * 5);

    world.Destroy(late);
    Step(5);
    auto* again = plate->gameObject().AddComponent<ContactLog>();
    Step(3);
    EXPECT_EQ(again->Count(Stay("Part")), 2 * 3);
    EXPECT_EQ(quiet->enters, 2);
}

// A pair quiet on both sides is passed over step after step; a listener added later on either
// side, on a collider's own object or on its body's, still hears every step from then on.
TEST_P(StayMessageTest, AListenerAddedWhereAPairWasQuietOnBothSidesHearsEveryStep) {
    world.Destroy(buildLog);
    Step(10);
    ASSERT_EQ(quiet->enters, 2);
    struct Case {
        GameObject* where;
        const char* other;
        int pairs;  // that it hears of
    };
    const Case cases[] = {{&plate->gameObject(), "Part", 2},
                          {&build->transform().GetChild(0)->gameObject(), "Plate", 1},
                          {build, "Plate", 2}};
    for (const Case& c : cases) {
        auto* late = c.where->AddComponent<ContactLog>();
        Step(3);
        EXPECT_EQ(late->Count(Stay(c.other)), c.pairs * 3) << c.where->Name();
        world.Destroy(late);
        Step(3);  // quiet again
    }
    EXPECT_EQ(quiet->enters, 2);
}

INSTANTIATE_TEST_SUITE_P(TriggerAndCollision, StayMessageTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Trigger" : "Collision";
                         });

}  // namespace
}  // namespace engine::test
