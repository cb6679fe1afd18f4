/*
 * Checks how JsonValues turns an object's registered fields into JSON and back, with the test
 * class Everything as the sample. The fixture puts a Target and an Everything on one object; a
 * LoadContext maps the numeric ids in the JSON to such live objects and collects error messages.
 * One test saves a filled object and reads the text into a second one, while the others feed in
 * short JSON snippets and check the resulting value or the message. Ids have to be in the context
 * before a read, because references are resolved through them.
 */
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

#include "DataTestSupport.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonValues.h"
#include "engine/scene/World.h"

namespace engine::test {
namespace {

using nlohmann::json;

// Gives each test its own world, asset database and one object "A" that carries both components.
// Tests go through ReadInto, which reads into whatever subject points to at that moment.
class JsonValuesTest : public ::testing::Test {
protected:
    JsonValuesTest() {
        // Has to come first: Info() looks the class up by name in the registry that this call
        // fills.
        RegisterTestClasses();
        // The name is part of the expected messages, as in: id 1 is the object "A".
        holder = world.CreateObject("A");
        target = holder->AddComponent<Target>();
        subject = holder->AddComponent<Everything>();
    }

    // The lookup is dereferenced without a check, so it counts on the constructor having
    // registered Everything.
    const ClassInfo& Info() const { return *ClassRegistry::Find("Everything"); }

    /// Reads `fields` into `subject`, with ids 1 = holder, 2 = target, 3 = subject.
    bool ReadInto(const json& fields, LoadContext& context) {
        // The ids are added again on every call. AssetsMayNotReferToObjects reads twice with one
        // context, so adding the same ids again must not count as an error.
        context.AddObject(1, *holder);
        context.AddObject(2, *target);
        context.AddObject(3, *subject);
        return JsonValues::ReadFields(Info().fields, fields, subject, context);
    }

    World world;
    // Built from world, so it must be declared after it; being destroyed in reverse order, the
    // database also goes before the world does.
    AssetDatabase assets{world, TestData()};
    GameObject* holder;
    Target* target;
    // ReadsTheShorterForms points this at a new component for each case, so neither the
    // constructor's component nor its id mapping may be cached.
    Everything* subject;
};

// Goes from a filled object to text and into a second object. Plain values must come back equal,
// object references must move to the copy's own objects, and asset references must stay shared.
TEST_F(JsonValuesTest, EveryKindSurvivesWritingAndReadingBack) {
    Everything& e = *subject;
    e.flag = true;
    e.count = -42;
    // Needs more than 32 bits, so a trip through a plain int would lose it. The cast comes before
    // the shift because shifting an int by 40 is undefined.
    e.big = std::int64_t{1} << 40;
    e.speed = 0.1f;
    e.precise = 1.0 / 3.0;
    e.title = "Ramp \"A\" \u00e9";
    e.mood = Mood::Furious;
    // Above 127, so it would come back negative if it were handled as a signed byte.
    e.small = 250;
    e.v2 = {1.5f, -2};
    e.v3 = {1, 2, 3};
    e.v4 = {4, 3, 2, 1};
    e.turn = Quaternion::Euler(10, 20, 30);
    e.tint = Color(0.25f, 0.5f, 0.75f, 0.125f);
    e.area = Rect(1, 2, 30, 40);
    // The infinite last argument of the first key is there for the "Infinity" check on the written
    // text.
    e.curve = AnimationCurve({Keyframe(0, 1, 0, std::numeric_limits<float>::infinity()), Keyframe(2, 3, 0.5f, 0)});
    e.curve.preWrapMode = WrapMode::Loop;
    e.curve.postWrapMode = WrapMode::PingPong;
    e.target = target;
    e.other = holder;
    e.pivot = &holder->transform();
    // The null sits in the middle, so dropping empty slots instead of keeping them would show as a
    // size of 2.
    e.targets = {target, nullptr, target};
    e.stats = {7, 0.75f, {1, 2}};
    e.waves = {{1, 0, {}}, {2, 0.5f, {3}}};
    std::string error;
    e.tips.Set(assets.Load<TestTips>("settings/Tips", error));
    ASSERT_TRUE(e.tips) << error;
    CallbackList::Call add;
    // The call stores a runtime id, not a pointer. Saving must translate it to file id 2 and
    // loading must turn that into copyTarget's id, or the Invoke at the end would reach the wrong
    // object.
    add.target = target->Id();
    add.method = "Add";
    add.argument.kind = ArgumentKind::Int;
    add.argument.intValue = 5;
    CallbackList::Call count;
    // A call on an asset holds the shared asset itself, so it needs no object id in the save.
    count.assetTarget = e.tips.Shared();
    count.method = "Count";
    e.onFire.calls = {add, count};

    SaveContext save;
    // These numbers are the only link between the text and the objects. They must match the ones
    // given to the LoadContext below.
    save.AddObject(*holder, 1);
    save.AddObject(*target, 2);
    save.AddObject(*subject, 3);
    const std::string text = JsonValues::WriteFields(Info().fields, subject, save).dump(2);
    // Widened to a double, 0.1f would print as 0.10000000149011612. The comma in the searched text
    // makes sure the number ends right after 0.1.
    EXPECT_NE(text.find("\"speed\": 0.1,"), std::string::npos) << "floats are written in their shortest form";
    // JSON has no number for infinity and nlohmann writes a non-finite float as null, so the
    // curve's infinite value has to be written as a string to survive.
    EXPECT_NE(text.find("\"Infinity\""), std::string::npos);

    // Into a second object, so that every reference must be remapped.
    GameObject* copyHolder = world.CreateObject("B");
    auto* copyTarget = copyHolder->AddComponent<Target>();
    auto* copy = copyHolder->AddComponent<Everything>();
    LoadContext context("memory.json", &assets);
    // Same ids as in the save but other objects: id 2 was target and is now copyTarget. A
    // reference that still led to the original would fail the checks below.
    context.AddObject(1, *copyHolder);
    context.AddObject(2, *copyTarget);
    context.AddObject(3, *copy);
    ASSERT_TRUE(JsonValues::ReadFields(Info().fields, json::parse(text), copy, context)) << context.JoinedErrors();

    EXPECT_EQ(copy->flag, true);
    EXPECT_EQ(copy->count, -42);
    EXPECT_EQ(copy->big, e.big);
    EXPECT_EQ(copy->speed, 0.1f);
    EXPECT_EQ(copy->precise, 1.0 / 3.0);
    EXPECT_EQ(copy->title, e.title);
    EXPECT_EQ(copy->mood, Mood::Furious);
    EXPECT_EQ(copy->small, 250);
    EXPECT_TRUE(copy->v2.Equals(e.v2));
    EXPECT_TRUE(copy->v3.Equals(e.v3));
    EXPECT_TRUE(copy->v4.Equals(e.v4));
    EXPECT_TRUE(copy->turn.Equals(e.turn));
    EXPECT_TRUE(copy->tint.Equals(e.tint));
    EXPECT_EQ(copy->area, e.area);
    EXPECT_EQ(copy->curve, e.curve);
    EXPECT_EQ(copy->target.Get(), copyTarget);
    EXPECT_EQ(copy->other.Get(), copyHolder);
    // The transform was never given an id of its own; it is reached through id 1, the id of its
    // object.
    EXPECT_EQ(copy->pivot.Get(), &copyHolder->transform());
    ASSERT_EQ(copy->targets.size(), 3u);
    EXPECT_EQ(copy->targets[0].Get(), copyTarget);
    EXPECT_EQ(copy->targets[1].Get(), nullptr);
    EXPECT_EQ(copy->stats.health, 7);
    EXPECT_EQ(copy->stats.levels, (std::vector<int>{1, 2}));
    ASSERT_EQ(copy->waves.size(), 2u);
    EXPECT_EQ(copy->waves[1].levels, (std::vector<int>{3}));
    // Both sides load through the same database, so the path gives back the very same asset, not
    // an equal copy.
    EXPECT_EQ(copy->tips.Get(), e.tips.Get());
    EXPECT_EQ(copy->tips.Path(), "settings/Tips");
    // Never set on the original, so an empty asset reference must come back empty.
    EXPECT_FALSE(copy->spawn);

    // Runs both calls once. Add with 5 must land on copyTarget alone, leaving target at 0, while
    // Count lands on the asset that both objects share, so its counter reads 1.
    copy->onFire.Invoke();
    EXPECT_EQ(copyTarget->total, 5);
    EXPECT_EQ(target->total, 0);
    EXPECT_EQ(e.tips->counted, 1);
}

// Covers the forms a person may write by hand besides the ones the writer produces, and the
// defaults of fields that are left out.
TEST_F(JsonValuesTest, ReadsTheShorterForms) {
    struct Case {
        const char* fields;
        std::function<bool(const Everything&)> check;
    };
    // Colours take hex digits: "#FF8000" has 0x80 = 128 for green, so 128 / 255, and alpha 1 when
    // it is left out; the last two of eight digits are alpha. A whole number fits a float field,
    // null, 0 and "" all clear a reference, and an object id fits a transform reference.
    const Case cases[] = {
        {R"({"tint": "#FF8000"})", [](const Everything& e) { return e.tint == Color(1, 128 / 255.0f, 0, 1); }},
        {R"({"tint": "#00000080"})", [](const Everything& e) { return e.tint == Color(0, 0, 0, 128 / 255.0f); }},
        {R"({"tint": [0.5, 0.5, 0.5]})", [](const Everything& e) { return e.tint == Color(0.5f, 0.5f, 0.5f, 1); }},
        {R"({"turn": {"euler": [0, 90, 0]}})",
         [](const Everything& e) { return e.turn == Quaternion::Euler(0, 90, 0); }},
        {R"({"speed": 3})", [](const Everything& e) { return e.speed == 3; }},
        {R"({"target": null, "other": 0, "tips": ""})",
         [](const Everything& e) { return !e.target && !e.other && !e.tips && e.tips.Path().empty(); }},
        {R"({"pivot": 1})", [this](const Everything& e) { return e.pivot.Get() == &holder->transform(); }},
        {R"({"curve": {"keys": [[1, 2], [0, 5]]}})",
         [](const Everything& e) {
             // The keys are given as time 1, then time 0. Finding time 0 first and value 2 second
             // shows that they end up sorted by time; a wrap mode that is left out gives
             // ClampForever.
             return e.curve.length() == 2 && e.curve[0].time == 0 && e.curve[1].value == 2 &&
                    e.curve.preWrapMode == WrapMode::ClampForever;
         }},
        {R"({"onFire": [{"target": 1, "method": "SetActive", "arg": false},
                        {"target": 2, "method": "Say", "arg": "hi"},
                        {"target": 2, "method": "Scale", "arg": 2},
                        {"target": 2, "method": "Toggle", "arg": true}]})",
         [this](const Everything& e) {
             // Reading only stores the calls, so they must be invoked before their effect can be
             // seen. Target 1 is the object itself, target 2 its component.
             e.onFire.Invoke();
             return !holder->ActiveSelf() && target->said == "hi" && target->scale == 2 && target->toggled;
         }},
        {R"({})", [](const Everything& e) { return e.speed == 0 && e.stats.health == 10 && e.title.empty(); }},
    };
    for (const Case& c : cases) {
        // The onFire case switches holder off, so each case starts by switching it on again.
        holder->SetActive(true);
        // A new component for each case keeps values set by earlier cases out of the check, which
        // the case with empty fields relies on to see the defaults.
        subject = holder->AddComponent<Everything>();
        LoadContext context("memory.json", &assets);
        // Stops the whole test on a failed read, since checking the value would then say nothing.
        ASSERT_TRUE(ReadInto(json::parse(c.fields), context)) << c.fields << "\n" << context.JoinedErrors();
        EXPECT_TRUE(c.check(*subject)) << c.fields;
    }
}

// Each message must lead to the exact place: nested fields are joined by a comma, list entries by
// an index from 0, as in "waves"[1] for the second wave.
TEST_F(JsonValuesTest, AValueThatDoesNotFitNamesItsField) {
    struct Case {
        const char* fields;
        const char* message;
    };
    // The limits come from the field's type: 3000000000 is above the int maximum of 2147483647,
    // 256 is one more than small takes, and 1e300 is a valid double but too large for a float.
    // Some texts stop before the end of the real message, which the search below allows.
    const Case cases[] = {
        {R"({"count": 1.5})", R"(field "count": expected an integer (got a fractional number))"},
        {R"({"count": 3000000000})", R"(field "count": integer 3000000000 is out of range)"},
        {R"({"small": 256})", R"(field "small": integer 256 is out of range)"},
        {R"({"flag": 1})", R"(field "flag": expected true or false (got an integer))"},
        {R"({"speed": "fast"})", R"(field "speed": expected a float (got a string))"},
        {R"({"speed": 1e300})", R"(field "speed": expected a float)"},
        {R"({"title": null})", R"(field "title": expected a string (got null))"},
        {R"({"mood": "Calm"})", R"(field "mood": expected an integer (got a string))"},
        {R"({"v3": [1, 2]})", R"(field "v3": expected [x, y, z] (got an array of 2))"},
        {R"({"tint": "#12345"})", R"(field "tint": expected "#RRGGBB" or "#RRGGBBAA", got "#12345")"},
        {R"({"turn": {"angle": 3}})", R"(field "turn": expected {"euler": [x, y, z]} or [x, y, z, w])"},
        {R"({"curve": {"keys": [[0, 1, 2]]}})",
         R"(field "curve", key 0: expected [time, value, inTangent, outTangent])"},
        {R"({"curve": {"postWrap": "Bounce"}})",
         R"(field "curve": expected "Clamp", "Loop", "PingPong" or "ClampForever")"},
        {R"({"stats": {"health": "x"}})", R"(field "stats", field "health": expected an integer)"},
        {R"({"waves": [{}, {"armor": true}]})", R"(field "waves"[1], field "armor": expected a float)"},
        {R"({"stats": {"speed": 1}})", R"(field "stats", field "speed": unknown field)"},
        {R"({"nope": 1})", R"(field "nope": unknown field)"},
        {R"({"target": 99})", R"(field "target": no object or component has id 99 in this file)"},
        {R"({"target": 1})", R"(field "target": id 1 is the object "A", which this reference does not take)"},
        {R"({"other": 2})", R"(field "other": id 2 is a "Target" component, which this reference does not take)"},
        {R"({"targets": [2, 3]})", R"(field "targets"[1]: id 3 is a "Everything" component)"},
        {R"({"target": "2"})", R"(field "target": expected an object id (got a string))"},
        {R"({"tips": "settings/Missing"})",
         R"(field "tips": asset "settings/Missing" did not load: settings/Missing.json: no such file)"},
        {R"({"tips": "templates/Pickup"})",
         R"(field "tips": "templates/Pickup" is an asset, which this reference does not take)"},
        {R"({"tips": "../outside"})",
         R"(field "tips": asset "../outside" did not load: "../outside" is not a path inside)"},
        {R"({"onFire": [{"target": 2, "method": "Explode"}]})",
         R"(field "onFire"[0]: unknown method "Explode" on a "Target" component)"},
        {R"({"onFire": [{"target": 1, "method": "Ping"}]})",
         R"(field "onFire"[0]: unknown method "Ping" on the object "A")"},
        {R"({"onFire": [{"target": 2, "method": "Add", "arg": "five"}]})",
         R"(field "onFire"[0]: method "Add" takes an integer (got a string))"},
        {R"({"onFire": [{"target": 2, "method": "Add"}]})", R"(field "onFire"[0]: method "Add" takes an integer)"},
        {R"({"onFire": [{"target": 2, "method": "Ping", "arg": 1}]})",
         R"(field "onFire"[0]: method "Ping" takes no argument)"},
        {R"({"onFire": [{"target": 0, "method": "Ping"}]})", R"(field "onFire"[0]: a call needs a target)"},
        {R"({"onFire": [{"method": "Ping"}]})", R"(field "onFire"[0]: a call names either a "target" or an "asset")"},
        {R"({"onFire": [{"target": 2, "method": "Ping", "when": 1}]})",
         R"(field "onFire"[0]: unknown call member "when")"},
        {R"({"onFire": [{"asset": "settings/Tips", "method": "Ping"}]})",
         R"(field "onFire"[0]: unknown method "Ping" on the asset "settings/Tips")"},
    };
    for (const Case& c : cases) {
        // A new context for each case, so that the first error belongs to this case.
        LoadContext context("memory.json", &assets);
        EXPECT_FALSE(ReadInto(json::parse(c.fields), context)) << c.fields;
        // Must be an ASSERT, because indexing an empty error list below would be undefined.
        ASSERT_FALSE(context.Errors().empty()) << c.fields;
        // The message starts with the name given to the context. This is a substring search, so
        // the real message may go on after the expected part.
        EXPECT_NE(context.Errors()[0].find(std::string("memory.json: ") + c.message), std::string::npos)
            << c.fields << "\n  got: " << context.Errors()[0];
    }
}

// A bad field does not end the read: count, speed and nope add one message each, and title is
// still stored although the read as a whole returns false.
TEST_F(JsonValuesTest, EveryFaultOfOneReadIsReported) {
    LoadContext context("memory.json", &assets);
    EXPECT_FALSE(ReadInto(json::parse(R"({"count": true, "speed": "x", "nope": 1, "title": "fine"})"), context));
    EXPECT_EQ(context.Errors().size(), 3u);
    EXPECT_EQ(subject->title, "fine");
}

// With object references switched off, 0 and null still pass, because they name no object; only a
// real id is refused.
TEST_F(JsonValuesTest, AssetsMayNotReferToObjects) {
    LoadContext context("settings/X.json", &assets);
    context.SetAllowObjectRefs(false);
    EXPECT_TRUE(ReadInto(json::parse(R"({"target": 0, "other": null})"), context));
    EXPECT_FALSE(ReadInto(json::parse(R"({"target": 2})"), context));
    // The context is the one from the read above, which added no errors, so entry 0 comes from the
    // second read.
    EXPECT_EQ(context.Errors().at(0),
              R"(settings/X.json: field "target": object references are not allowed in this file)");
}

}  // namespace
}  // namespace engine::test
