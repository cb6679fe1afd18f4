/*
 * Shared pieces for animator tests: small clips and states are built in code, played in a
 * fixture's world, and observed through a listener component. Clip events reach the listener by
 * the method names it registers, and tracks write its fields the same way. The fixture registers
 * the classes before a test adds components, then advances the world in fixed steps.
 */
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClasses.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ClassRegistry.h"
#include "engine/scene/World.h"

namespace engine::test {

/// Methods clip events may call, and fields colour tracks may write.
class EventListener : public Behaviour {
public:
    static void Describe(Fields<EventListener>& f) {
        f("tint", &EventListener::tint)("glow", &EventListener::glow);
        f.Method("Footstep", &EventListener::Footstep).Method("Say", &EventListener::Say);
        f.Method("Jump", &EventListener::Jump).Method("Count", &EventListener::Count);
    }
    void Footstep() { calls.push_back("Footstep"); }
    void Say(const std::string& word) { calls.push_back("Say " + word); }
    void Jump(int height) { calls.push_back("Jump " + std::to_string(height)); }
    void Count() { ++counted; }

    Color tint = Color::white();
    float glow = 0;
    int counted = 0;
    std::vector<std::string> calls;
};

/// A clip moving the local x of `path` from `from` to `to` over `length` seconds.
inline AnimationClip SlideClip(std::string name, float length, bool loop, float from, float to, std::string path = "") {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.loop = loop;
    AnimationTrack track;
    track.path = std::move(path);
    track.property = "localPosition";
    // Only x gets keys; the y and z curves stay empty.
    track.x = AnimationCurve::Linear(0, from, length, to);
    clip.tracks.push_back(track);
    return clip;
}

inline AnimatorState State(std::string name, AnimationClip clip) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    return s;
}

class AnimTest : public ::testing::Test {
protected:
    AnimTest() {
        AnimationClasses::Register();
        ClassRegistry::Register<EventListener>("EventListener");
    }
    // A quarter second is exact in binary, so frames add up to exit and event times such as 0.5
    // without rounding.
    void Frames(int n, double seconds = 0.25) {
        for (int i = 0; i < n; ++i) world.Tick(seconds);
    }
    World world;
};

}  // namespace engine::test
