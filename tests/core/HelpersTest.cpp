/*
 * Checks the Helpers functions, from finding the car behind a collider to text, random, geometry
 * and list helpers. The car tests share a fixture that builds a small scene afresh for each test
 * and files its colliders under readable keys; a test then looks them up, sometimes after
 * destroying part of the scene or ticking the world. The other tests need no scene, and several
 * walk a table of cases. The random test reseeds the engine's shared generator, so its results
 * depend on the order of its calls.
 */
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Helpers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"
#include "vehicles/CarController.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

// A level in miniature: the player's car with colliders on its body, on a child,
// on a trigger and on its hinged frame; a computer car carried by a platform;
// scenery with and without a body; a car controller that has no body at all.
class CarLookupTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the world already exists when the first
    // object is created.
    CarLookupTest() {
        GameObject* playerRoot = Object("PlayerRoot");
        player = Car("PlayerCar", playerRoot, true);
        Add("player body", player);
        Add("player shell", Object("Shell", player));
        Add("player sensor", Object("Sensor", player))->isTrigger = true;
        // The frame has a Rigidbody of its own but no CarController. Its capsule must still lead
        // to PlayerCar, so a lookup that stops at the nearest body would fail here.
        GameObject* frame = Object("WobblyFrame", player);
        frame->AddComponent<Rigidbody>();
        Add("player frame capsule", Object("Capsule", frame));

        // The platform is a body above a car. Its own collider must give no car, although AiCar
        // hangs below it: the search may not go down into children.
        GameObject* platform = Object("Platform");
        platform->AddComponent<Rigidbody>();
        Add("platform", platform);
        opponent = Car("AiCar", platform, false);
        Add("opponent body", opponent);

        Add("ground", Object("Ground"));
        GameObject* crate = Object("Crate");
        crate->AddComponent<Rigidbody>();
        Add("crate", crate);

        // IsPlayer is set, yet without a Rigidbody this controller must not count as a car.
        GameObject* bodiless = Object("Bodiless");
        bodiless->AddComponent<CarController>()->IsPlayer = true;
        Add("car without body", bodiless);
    }

    GameObject* Object(const char* name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform().SetParent(&parent->transform());
        return go;
    }
    GameObject* Car(const char* name, GameObject* parent, bool isPlayer) {
        GameObject* go = Object(name, parent);
        go->AddComponent<Rigidbody>();
        go->AddComponent<CarController>()->IsPlayer = isPlayer;
        return go;
    }
    // Returns the new collider so that a caller can set isTrigger in the same statement. Keys must
    // differ, since a repeated one would replace the earlier entry.
    Collider* Add(const std::string& key, GameObject* go) { return colliders[key] = go->AddComponent<Collider>(); }

    engine::World world;
    GameObject* player = nullptr;
    GameObject* opponent = nullptr;
    std::map<std::string, Collider*> colliders;
};

// One collider, by its key in the fixture's map, with the answers expected of the three lookups.
// isAnyCar is true exactly where carObject is set.
struct LookupCase {
    const char* collider;
    bool isPlayerCar;
    bool isAnyCar;
    const char* carObject;  // nullptr: no car
};

TEST_F(CarLookupTest, TellsThePlayersCarFromOtherCarsAndScenery) {
    const LookupCase cases[] = {
        {"player body", true, true, "PlayerCar"},    {"player shell", true, true, "PlayerCar"},
        {"player sensor", true, true, "PlayerCar"},  {"player frame capsule", true, true, "PlayerCar"},
        {"opponent body", false, true, "AiCar"},     {"platform", false, false, nullptr},
        {"ground", false, false, nullptr},           {"crate", false, false, nullptr},
        {"car without body", false, false, nullptr},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.collider);
        // at() throws on a misspelt key, where operator[] would insert a null pointer and the test
        // would dereference it.
        const Collider& collider = *colliders.at(c.collider);
        EXPECT_EQ(Helpers::IsPlayerCar(collider), c.isPlayerCar);
        EXPECT_EQ(Helpers::IsAnyCar(collider), c.isAnyCar);
        const CarController* car = Helpers::GetCar(collider);
        if (c.carObject) {
            // Has to be an ASSERT, because the next line dereferences car.
            ASSERT_NE(car, nullptr);
            EXPECT_EQ(car->gameObject().Name(), c.carObject);
        } else {
            EXPECT_EQ(car, nullptr);
        }
    }
}

TEST_F(CarLookupTest, AMissingColliderBelongsToNoCar) {
    EXPECT_FALSE(Helpers::IsPlayerCar(nullptr));
    EXPECT_FALSE(Helpers::IsAnyCar(nullptr));
    EXPECT_EQ(Helpers::GetCar(nullptr), nullptr);
}

TEST_F(CarLookupTest, ACarBeingDestroyedIsNoLongerACar) {
    // Destroys PlayerRoot, the car's parent, and asks without a Tick in between: everything below
    // it must stop counting at once, while the opponent in its own tree still counts.
    world.Destroy(&player->transform().Parent()->gameObject());
    EXPECT_FALSE(Helpers::IsPlayerCar(colliders.at("player shell")));
    EXPECT_EQ(Helpers::GetCar(colliders.at("player body")), nullptr);
    EXPECT_TRUE(Helpers::IsAnyCar(colliders.at("opponent body")));
}

TEST_F(CarLookupTest, AColliderOutlivingItsCarControllerBelongsToNoCar) {
    // Only the controller goes; the car's object and colliders stay, so the pointers in the map
    // can still be used after the Tick.
    world.Destroy(player->GetComponent<CarController>());
    world.Tick(1.0 / 60);
    EXPECT_FALSE(Helpers::IsAnyCar(colliders.at("player body")));
    EXPECT_FALSE(Helpers::IsPlayerCar(colliders.at("player frame capsule")));
}

TEST_F(CarLookupTest, TheCarFindsItsBodyOnTheFirstFrame) {
    auto* car = player->GetComponent<CarController>();
    world.Tick(1.0 / 60);
    // RB must be the body on the car's own object, not the one on WobblyFrame below it.
    EXPECT_EQ(car->RB.Get(), player->GetComponent<Rigidbody>());
}

struct RaceTimeCase {
    float time;
    int decimals;
    const char* text;
};

// A negative number of decimals counts as none, so 75 with -3 prints "75". Halves round by size
// whatever the sign: 2.5 gives "3" and -2.5 gives "-3".
TEST(HelpersText, FormatRaceTimeRoundsToTheDecimalsAskedFor) {
    const RaceTimeCase cases[] = {
        {5.0f, 0, "5"},        {83.5f, 1, "83.5"},       {3.14159f, 2, "3.14"},
        {5.0f, 2, "5.00"},     {0.25f, 3, "0.250"},      {0.4f, 0, "0"},
        {2.5f, 0, "3"},                                   // an exact half goes away from zero
        {0.125f, 2, "0.13"},                              // exact in binary, so a true half
        {2.675f, 2, "2.67"},                              // the float lies just below 2.675
        {9.995f, 2, "9.99"},                              // just below, too
        {9.9999f, 2, "10.00"},                            // the carry reaches the integer part
        {99.96f, 1, "100.0"},  {123456.0f, 0, "123456"},  // no digit grouping
        {75.0f, -3, "75"},     {-1.5f, 1, "-1.5"},       {-2.5f, 0, "-3"},
        {-0.001f, 2, "0.00"},  // no negative zero
        {0.0f, 1, "0.0"},
    };
    for (const RaceTimeCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Helpers::FormatRaceTime(c.time, c.decimals), c.text);
    }
}

TEST(HelpersText, FormatTimeValueWritesNoLeadingZeros) {
    EXPECT_EQ(Helpers::FormatTimeValue(5), "5");
    EXPECT_EQ(Helpers::FormatTimeValue(12), "12");
    EXPECT_EQ(Helpers::FormatTimeValue(0), "0");
    EXPECT_EQ(Helpers::FormatTimeValue(-7), "-7");
}

struct VersionCase {
    const char* text;
    float version;
};

// Surrounding white space and one sign are accepted, but the number must use up the rest of the
// text: "1.2.3" gives 0, not 1.2. A comma is neither a decimal point nor a grouping mark, and
// values that are not finite or overflow a float give 0 too.
TEST(HelpersText, GetGameVersionParsesTheWholeTextOrGivesZero) {
    const VersionCase cases[] = {
        {"1.5", 1.5f}, {" 2.25\n", 2.25f}, {"+3", 3.0f},  {"-1.5", -1.5f}, {"1e1", 10.0f},
        {".5", 0.5f},  {"1.2.3", 0.0f},    {"1,5", 0.0f}, {"1,000", 0.0f}, {"", 0.0f},
        {"v1", 0.0f},  {"+-1", 0.0f},      {"nan", 0.0f}, {"inf", 0.0f},   {"1e999", 0.0f},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Exact comparison works because each expected version, such as 2.25 or 0.5, has an exact
        // binary form.
        EXPECT_EQ(Helpers::GetGameVersion(c.text), c.version);
    }
    // Zero is the answer for unreadable text, so the game's own version has to be above it.
    EXPECT_GT(Helpers::GetGameVersion(), 0.0f);
}

TEST(HelpersPlatform, ThisBuildIsThePc) {
    EXPECT_EQ(Helpers::GetPlatform(), Platform::PC);
    EXPECT_EQ(Helpers::GetPlatformString(), "PC");
    EXPECT_FALSE(Helpers::IsAndroid());
}

TEST(HelpersRandom, DrawsFromTheSeededGameGenerator) {
    engine::Random::InitState(7);
    const std::string first = Helpers::GetRandomString(200);
    // The same seed must bring back the same 200 characters, which holds only if the helper draws
    // from engine::Random and nothing else.
    engine::Random::InitState(7);
    EXPECT_EQ(Helpers::GetRandomString(200), first);
    EXPECT_EQ(first.size(), 200u);
    // The cast matters: std::isalnum is undefined for a negative char.
    EXPECT_TRUE(
        std::all_of(first.begin(), first.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
    EXPECT_EQ(Helpers::GetRandomString(0), "");
    EXPECT_EQ(Helpers::GetRandomString(-4), "");

    for (int i = 0; i < 20; ++i) EXPECT_NEAR(Helpers::RandomUnitVector().Magnitude(), 1.0f, 1e-5f);

    std::vector<int> values(50);
    for (int i = 0; i < 50; ++i) values[static_cast<std::size_t>(i)] = i;
    // The input must keep its order, as it is the reference for both comparisons below. The first
    // shows that the order changed, the second, after sorting, that no value was lost or doubled.
    std::vector<int> shuffled = Helpers::Randomize(values);
    EXPECT_NE(shuffled, values);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, values);
    EXPECT_TRUE(Helpers::Randomize(std::vector<int>{}).empty());
}

struct ClosestPointCase {
    Vector3 point;
    Vector3 start;
    Vector3 end;
    Vector3 closest;
    float inverseLerp;
};

// The fraction is the projection along the segment, held to 0..1. On a segment from x = 0 to 10, x
// = 5 gives 0.5, while -4 (-0.4) and 14 (1.4) are cut to 0 and 1. A segment of no length gives its
// start and 0 instead of a division by zero.
TEST(HelpersGeometry, ProjectionsOntoASegmentAreClampedToItsEnds) {
    const ClosestPointCase cases[] = {
        {{5, 3, 0}, {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, 0.5f},    {{-4, 2, 1}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, 0.0f},
        {{14, -1, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, 1.0f}, {{1, 1, 1}, {0, 0, 0}, {0, 0, 4}, {0, 0, 1}, 0.25f},
        {{3, 3, 3}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, 0.0f},  // a segment of no length
    };
    for (const ClosestPointCase& c : cases) {
        EXPECT_EQ(Helpers::GetClosestPointOnLineSegment(c.point, c.start, c.end), c.closest);
        // InverseLerp takes the point last, GetClosestPointOnLineSegment takes it first.
        EXPECT_FLOAT_EQ(Helpers::InverseLerp(c.start, c.end, c.point), c.inverseLerp);
    }
}

TEST(HelpersGeometry, ATieCountsAsCloser) {
    const Vector3 target{0, 0, 0};
    EXPECT_TRUE(Helpers::IsACloserToTargetThanB(target, {1, 0, 0}, {0, 2, 0}));
    EXPECT_FALSE(Helpers::IsACloserToTargetThanB(target, {0, 2, 0}, {1, 0, 0}));
    // Both points lie 3 away from the target, so either one would count as closer if passed as A.
    EXPECT_TRUE(Helpers::IsACloserToTargetThanB(target, {0, 0, 3}, {-3, 0, 0}));
}

TEST(HelpersLists, IndexTestsHaveBothBounds) {
    const std::vector<int> three{1, 2, 3};
    const std::vector<int>* missing = nullptr;
    EXPECT_TRUE(Helpers::IsNullOrEmpty(missing));
    EXPECT_TRUE(Helpers::IsNullOrEmpty(std::vector<int>{}));
    EXPECT_FALSE(Helpers::IsNullOrEmpty(three));
    EXPECT_FALSE(Helpers::IsNotNullAndHasIndex(missing, 0));
    EXPECT_TRUE(Helpers::IsNotNullAndHasIndex(three, 0));
    EXPECT_TRUE(Helpers::IsNotNullAndHasIndex(three, 2));
    EXPECT_FALSE(Helpers::IsNotNullAndHasIndex(three, 3));
    EXPECT_FALSE(Helpers::IsNotNullAndHasIndex(three, -1));
}

TEST(HelpersLists, LastAndSecondLastRefuseTooShortLists) {
    std::vector<int> values{4, 5, 6};
    EXPECT_EQ(Helpers::Last(values), 6);
    EXPECT_EQ(Helpers::SecondLast(values), 5);
    // Last gives a reference into a list that can be changed, so the assignment must reach the
    // vector itself.
    Helpers::Last(values) = 9;
    EXPECT_EQ(values.back(), 9);
    const std::vector<int> one{1};
    EXPECT_THROW(Helpers::SecondLast(one), std::out_of_range);
    EXPECT_THROW(Helpers::Last(std::vector<int>{}), std::out_of_range);
}

struct SubListCase {
    int start;
    int length;
    std::vector<int> result;
    bool logged;
};

// The range is cut, not shifted: start -2 with length 3 covers -2, -1 and 0, which leaves {0}.
// Start 3 with length 4 covers 3 to 6 and leaves {3, 4}. Start 5 with length 0 sits right at the
// end, which is still inside, so nothing is logged.
TEST(HelpersLists, SubListCutsARangeReachingOutsideAndSaysSo) {
    const std::vector<int> values{0, 1, 2, 3, 4};
    const SubListCase cases[] = {
        {1, 3, {1, 2, 3}, false}, {0, 5, {0, 1, 2, 3, 4}, false},
        {5, 0, {}, false},        {3, 4, {3, 4}, true},
        {-2, 3, {0}, true},       {7, 1, {}, true},
        {2, -1, {}, true},
    };
    for (const SubListCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "+" << c.length);
        // A new capture for each case, so that the count below belongs to a single call.
        engine::LogCapture log;
        EXPECT_EQ(Helpers::SubList(values, c.start, c.length), c.result);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.logged ? 1 : 0);
    }
}

}  // namespace
