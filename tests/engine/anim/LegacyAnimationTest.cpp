// Legacy animations: named clips played, stopped and finished.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/LegacyAnimation.h"

namespace engine::test {
namespace {

// One frame lasts a quarter of a second here, which is what the expected positions below are
// worked out from.
TEST_F(AnimTest, LegacyAnimationPlaysNamedClips) {
    GameObject* go = GameObject::Create("Door");
    auto* listener = go->AddComponent<EventListener>();
    auto* animation = go->AddComponent<LegacyAnimation>();
    animation->playAutomatically = false;
    AnimationClip open = SlideClip("Open", 0.5f, false, 0, 2);
    // The event sits exactly at the clip's end, so this also covers an event that falls due as the
    // clip finishes.
    open.events = {{0.5f, "Say", "opened", 0, 0}};
    animation->AddClip(open);
    animation->AddClip(SlideClip("Wobble", 1.0f, true, -1, 1));
    Frames(1);
    EXPECT_FALSE(animation->IsPlaying());

    EXPECT_FALSE(animation->Play("Missing"));
    EXPECT_TRUE(animation->Play("Open"));
    EXPECT_TRUE(animation->IsPlaying("Open"));
    Frames(1);
    EXPECT_NEAR(go->transform().LocalPosition().x, 1.0f, 1e-4f);
    // The first frame reached the middle of the half-second clip, x = 1. These two overrun its
    // end, where it stops by itself, holds x = 2 and has sent its event just once.
    Frames(2);
    EXPECT_FALSE(animation->IsPlaying()) << "a clip that does not loop ends";
    EXPECT_NEAR(go->transform().LocalPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Say opened"}));

    animation->Play("Wobble");
    // Six frames make 1.5 seconds of a one-second loop, which wraps to its middle: halfway from -1
    // to 1 is x = 0.
    Frames(6);
    EXPECT_TRUE(animation->IsPlaying("Wobble")) << "a looping clip goes on";
    EXPECT_NEAR(go->transform().LocalPosition().x, 0.0f, 1e-4f);
    animation->Stop();
    Frames(1);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_NEAR(go->transform().LocalPosition().x, 0.0f, 1e-4f) << "stopping leaves the pose";
}

TEST_F(AnimTest, LegacyAnimationPlaysItsDefaultClipAutomatically) {
    GameObject* go = GameObject::Create("Fan");
    auto* animation = go->AddComponent<LegacyAnimation>();
    animation->AddClip(SlideClip("Idle", 1.0f, true, 0, 0));
    animation->AddClip(SlideClip("Spin", 1.0f, true, 0, 4));
    // Idle was added first and keeps x at 0, so reaching 2 shows that defaultClip picks the clip,
    // not the order of adding.
    animation->defaultClip = "Spin";
    Frames(2);  // started before the first frame's step: half a pass
    EXPECT_TRUE(animation->IsPlaying("Spin"));
    EXPECT_NEAR(go->transform().LocalPosition().x, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::test
