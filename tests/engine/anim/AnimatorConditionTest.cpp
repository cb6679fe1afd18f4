// Which transitions a bound animator takes: each condition mode on each parameter type, and the
// names a transition may give that match no state or parameter.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"

namespace engine::test {
namespace {

struct Case {
    const char* from;  ///< the transition's source state ("" any state)
    const char* parameter;
    const char* mode;
    float threshold;
    float number;  ///< given to "f" and "i" (as an int) before the frame
    bool flag;     ///< given to "b"
    bool taken;
};

TEST_F(AnimTest, EachConditionModeOnEachParameterTypeAndUnknownNamesNever) {
    const Case cases[] = {
        {"Idle", "f", "greater", 0.5f, 1, false, true},
        {"Idle", "f", "greater", 0.5f, 0.5f, false, false},
        {"Idle", "f", "less", 0.5f, 0, false, true},
        {"Idle", "i", "greater", 1, 2, false, true},
        {"Idle", "i", "less", 1, 2, false, false},
        {"Idle", "i", "equals", 2, 2, false, true},
        {"Idle", "f", "equals", 2, 2, false, false},  // ints only
        {"Idle", "i", "notEqual", 2, 3, false, true},
        {"Idle", "i", "notEqual", 2, 2, false, false},
        {"Idle", "b", "if", 0, 0, true, true},
        {"Idle", "f", "if", 0, 1, true, false},  // not on numbers
        {"Idle", "b", "ifNot", 0, 0, false, true},
        {"Idle", "b", "ifNot", 0, 0, true, false},
        {"Idle", "b", "above", 0, 0, true, false},  // no such mode
        {"Idle", "nope", "if", 0, 0, true, false},  // no such parameter
        {"Gone", "b", "if", 0, 0, true, false},     // no such state
        {"", "b", "if", 0, 0, true, true},          // any state
    };
    for (const Case& c : cases) {
        auto controller = std::make_shared<AnimatorController>();
        controller->parameters = {{"f", "float"}, {"i", "int"}, {"b", "bool"}};
        controller->states.push_back(State("Idle", SlideClip("idle", 1.0f, true, 0, 0)));
        controller->states.push_back(State("Go", SlideClip("go", 1.0f, true, 1, 1)));
        controller->transitions = {{c.from, "Go", false, 1, 0, {{c.parameter, c.mode, c.threshold}}}};
        GameObject* go = GameObject::Create("Dial");
        auto* animator = go->AddComponent<Animator>();
        animator->SetController(controller);
        animator->SetFloat("f", c.number);
        animator->SetInteger("i", static_cast<int>(c.number));
        animator->SetBool("b", c.flag);
        Frames(1);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).IsName("Go"), c.taken)
            << c.from << " " << c.parameter << " " << c.mode << " " << c.threshold << " with " << c.number;
        world.DestroyImmediate(go);
    }
}

// Of the transitions that may start, the first in the controller's list wins, whether it leaves
// from the current state or from any state; one from any state never re-enters the state it targets.
TEST_F(AnimTest, TheFirstTransitionThatMayStartWins) {
    struct Row {
        const char* start;
        bool a, b, c;
        const char* after;
    };
    const Row rows[] = {
        {"Idle", true, true, false, "Walk"},   {"Idle", false, true, true, "Run"},  {"Idle", false, false, true, "Run"},
        {"Idle", false, false, false, "Idle"}, {"Run", false, true, false, "Run"},  {"Run", true, true, false, "Idle"},
        {"Walk", true, false, true, "Walk"},   {"Walk", false, true, false, "Run"},
    };
    for (const Row& r : rows) {
        auto controller = std::make_shared<AnimatorController>();
        controller->parameters = {{"a", "bool"}, {"b", "bool"}, {"c", "bool"}};
        controller->states.push_back(State("Idle", SlideClip("idle", 1.0f, true, 0, 0)));
        controller->states.push_back(State("Walk", SlideClip("walk", 1.0f, true, 1, 1)));
        controller->states.push_back(State("Run", SlideClip("run", 1.0f, true, 2, 2)));
        controller->transitions = {
            {"Idle", "Walk", false, 1, 0, {{"a", "if", 0}}},
            {"", "Run", false, 1, 0, {{"b", "if", 0}}},
            {"Idle", "Run", false, 1, 0, {{"c", "if", 0}}},
            {"Run", "Idle", false, 1, 0, {{"a", "if", 0}}},
        };
        GameObject* go = GameObject::Create("Mover");
        auto* animator = go->AddComponent<Animator>();
        animator->SetController(controller);
        Frames(1);
        animator->Play(r.start);
        Frames(1);
        animator->SetBool("a", r.a);
        animator->SetBool("b", r.b);
        animator->SetBool("c", r.c);
        Frames(1);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(r.after))
            << r.start << " " << r.a << r.b << r.c << ": in " << animator->GetCurrentAnimatorStateInfo(0).name;
        world.DestroyImmediate(go);
    }
}

// A float set by its hash is the one set by its name: it drives the transition, reads back by name,
// and a hash no parameter has, or a parameter of another type, is left alone.
TEST_F(AnimTest, AFloatSetByItsHashActsAsByItsName) {
    struct Row {
        const char* name;
        float value;
        bool taken;
        float readBack;  ///< GetFloat("f") after the set
    };
    const Row rows[] = {
        {"f", 1, true, 1}, {"f", 0.25f, false, 0.25f}, {"nope", 1, false, 0}, {"i", 1, false, 0}, {"F", 1, false, 0},
    };
    for (const Row& r : rows) {
        auto controller = std::make_shared<AnimatorController>();
        controller->parameters = {{"f", "float"}, {"i", "int"}};
        controller->states.push_back(State("Idle", SlideClip("idle", 1.0f, true, 0, 0)));
        controller->states.push_back(State("Go", SlideClip("go", 1.0f, true, 1, 1)));
        controller->transitions = {{"Idle", "Go", false, 1, 0, {{"f", "greater", 0.5f}}}};
        GameObject* go = GameObject::Create("Dial");
        auto* animator = go->AddComponent<Animator>();
        animator->SetController(controller);
        animator->SetFloat(Animator::StringToHash(r.name), r.value);
        EXPECT_EQ(animator->GetFloat("f"), r.readBack) << r.name;
        EXPECT_EQ(animator->GetInteger("i"), 0) << r.name;
        Frames(1);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).IsName("Go"), r.taken) << r.name;
        world.DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace engine::test
