// The checkpoint text's show and fade, and the decor movers.
#include <gtest/gtest.h>
#include <memory>

#include "ZoneFixture.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/Text.h"
#include "level_objects/CheckpointTextScript.h"
#include "level_objects/LightningAnim.h"
#include "level_objects/RiverFlow.h"
#include "level_objects/RollingEnvironment.h"

namespace zonetest {
namespace {

// Builds single decor objects in the bare level, runs them for a counted number of frames and
// compares what they show or where they stand. The expected numbers assume 60 frames a second, so
// a frame count divided by 60 gives the seconds passed. The text tests also send level events, to
// see that a revive or the end of a run clears what is showing.
class DecorTest : public ZoneFixture {
protected:
    CheckpointTextScript* MakeText() {
        engine::GameObject* o = engine::GameObject::Create("CheckpointText");
        o->AddComponent<engine::Text>();
        return o->AddComponent<CheckpointTextScript>();
    }
    /// A renderer with a textured material of its own.
    engine::GameObject* Textured(const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        auto m = std::make_shared<engine::Material>();
        m->mainTexture.Set(std::make_shared<engine::Texture2D>());
        r->sharedMaterials.emplace_back(m);
        // Holds the material of the latest call only, so a test that compares against it must do
        // so before it makes another textured object.
        shared = m;
        return o;
    }
    std::shared_ptr<engine::Material> shared;
};

TEST_F(DecorTest, TheTrainStartTextHoldsTwoSecondsThenFadesOverOneAndAHalf) {
    CheckpointTextScript* text = MakeText();
    Frames(1);
    EXPECT_FALSE(text->TextElement()->Enabled());  // nothing shows before a message
    text->ShowTrainStartText();
    EXPECT_EQ(text->TextElement()->text, "Beat The Train!");
    // 119 frames are 1.98 s, just inside the hold, and the next two make 2.02 s, just past it. 45
    // more frames bring the fade to about 0.77 of its 1.5 s, so alpha is near 0.49. The last 50
    // end at 3.6 s, after the fade is over at 3.5 s.
    Frames(119);
    EXPECT_FLOAT_EQ(text->Alpha(), 1);
    EXPECT_FALSE(text->fading);
    Frames(2);
    EXPECT_TRUE(text->fading);
    Frames(45);  // 0.75 s into the fade
    EXPECT_NEAR(text->Alpha(), 0.5f, 0.03f);
    Frames(50);
    EXPECT_FLOAT_EQ(text->Alpha(), 0);
    EXPECT_FALSE(text->fading);
    EXPECT_TRUE(text->TextElement()->Enabled());
}

TEST_F(DecorTest, ARepeatedCheckpointTextRestartsItsFadeAndAReviveEmptiesIt) {
    CheckpointTextScript* text = MakeText();
    Frames(1);
    text->ShowCheckPointText();
    Frames(60);
    EXPECT_LT(text->Alpha(), 0.5f);
    text->ShowCheckPointText();
    EXPECT_FLOAT_EQ(text->Alpha(), 1);
    Frames(1);
    // One frame may take off less than 0.02, so a fade that went on from its earlier second
    // instead of restarting would fail here.
    EXPECT_GT(text->Alpha(), 0.98f);
    level->OnCheckpointActivated();
    EXPECT_EQ(text->TextElement()->text, "");
    EXPECT_FALSE(text->fading);
    // A new message is put up first, because the text is already empty after the revive and the
    // last check would otherwise pass without the game's end doing anything.
    text->ShowFrontFlipText();
    level->OnGameFinished();
    EXPECT_EQ(text->TextElement()->text, "");
}

TEST_F(DecorTest, AConveyorOfFourPiecesTenMetresApartWrapsEachByForty) {
    engine::GameObject* belt = engine::GameObject::Create("Belt");
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* piece = engine::GameObject::Create("Piece");
        piece->transform().SetParent(&belt->transform(), false);
        piece->transform().SetPosition({10.0f * static_cast<float>(i), 0, 0});
    }
    auto* rolling = belt->AddComponent<RollingEnvironment>();
    Frames(1);  // 0.83 m back
    EXPECT_FLOAT_EQ(rolling->Spacing(), 10);
    engine::Transform& first = *belt->transform().GetChild(0);
    float last = first.Position().x;
    int frames = 1;
    // The belt moves 50 / 60 m a frame, so the first piece passes -10 m after about 12 frames. The
    // limit of 120 only keeps a belt that does not wrap from looping forever; the assertion after
    // the loop then reports it.
    while (rolling->Wraps() == 0 && frames < 120) {
        last = first.Position().x;
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(rolling->Wraps(), 1);
    // more than 10 m behind its start, it went forward by the whole row
    EXPECT_LT(last - 50.0f / 60.0f, -10.0f + 1e-3f);
    EXPECT_NEAR(first.Position().x, last - 50.0f / 60.0f + 40.0f, 1e-3f);
    // the pieces stay 10 m apart, now in another order
    const float x1 = belt->transform().GetChild(1)->Position().x;
    EXPECT_NEAR(first.Position().x - x1, 30, 1e-3f);
}

TEST_F(DecorTest, ARollingSceneryOfOnePieceIsRefused) {
    engine::GameObject* belt = engine::GameObject::Create("ShortBelt");
    engine::GameObject::Create("Piece")->transform().SetParent(&belt->transform(), false);
    auto* rolling = belt->AddComponent<RollingEnvironment>();
    // At the belt speed of the test above, three frames would have carried the piece 2.5 m, so a
    // position of 0 shows that it was not moved.
    Frames(3);
    EXPECT_FLOAT_EQ(belt->transform().GetChild(0)->Position().x, 0);
    EXPECT_EQ(rolling->Wraps(), 0);
}

TEST_F(DecorTest, RiverAndLightningTexturesRunEveryFrameAndStartOver) {
    engine::GameObject* river = Textured("River");
    auto* flow = river->AddComponent<RiverFlow>();
    Frames(1);
    ASSERT_NE(flow->MaterialInUse(), nullptr);
    EXPECT_NE(flow->MaterialInUse(), shared.get());  // a copy of its own
    // Puts the offset just below the point where it starts over, which spares the test the long
    // run up to it. The accessor gives a const pointer, hence the cast.
    const_cast<engine::Material*>(flow->MaterialInUse())->mainTextureOffset.x = 9999.95f;
    Frames(1);
    EXPECT_FLOAT_EQ(flow->MaterialInUse()->mainTextureOffset.x, 0);

    engine::GameObject* bolt = Textured("Bolt");
    auto* lightning = bolt->AddComponent<LightningAnim>();
    Frames(1);  // 1.05
    EXPECT_NEAR(bolt->transform().LocalScale().x, 1.05f, 1e-5f);
    EXPECT_NEAR(lightning->MaterialInUse()->mainTextureOffset.y, -0.1f, 1e-5f);
    // grows by 0.05 a frame until the frame in which it would pass 2.5, which sets it back to 1
    float before = bolt->transform().LocalScale().x;
    int frames = 1;
    while (bolt->transform().LocalScale().x >= before && frames < 100) {
        before = bolt->transform().LocalScale().x;
        Frames(1);
        ++frames;
    }
    EXPECT_GT(before, 2.449f);
    EXPECT_LE(before, 2.5001f);
    EXPECT_NEAR(bolt->transform().LocalScale().x, 1.0f, 1e-5f);
    // From 1, thirty steps of 0.05 reach 2.5. Rounding decides whether the thirtieth step still
    // counts as within the limit, so the reset falls in frame 30 with a peak of 2.45, or in frame
    // 31 with a peak of 2.5.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
}

}  // namespace
}  // namespace zonetest
