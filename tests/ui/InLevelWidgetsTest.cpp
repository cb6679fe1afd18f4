// The small widgets of the in-game screen on their own: the text feed, the
// banner queue, the key counter, the flip-button hints, the progress
// slider's ghost marker and the car label's flag.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LevelData.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/runtime/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/LevelFixture.h"
#include "support/AllocationCounter.h"
#include "ui/AnimatedMessage.h"
#include "ui/CarCanvas.h"
#include "ui/DisplayTextUI.h"
#include "ui/KeysCollectedInLevelUI.h"
#include "ui/PedalHandlerUi.h"
#include "ui/PositionSlider.h"

namespace {

using engine::GameObject;

/// A controller with one state per trigger, entered from any state, so that
/// the last trigger an animator got can be read back as its state.
std::shared_ptr<engine::AnimatorController> TriggerController(std::initializer_list<const char*> triggers) {
    auto c = std::make_shared<engine::AnimatorController>();
    // Idle comes first and no trigger leads to it, so an animator still in Idle has not received a
    // trigger yet.
    c->states.push_back({});
    c->states.back().name = "Idle";
    for (const char* t : triggers) {
        engine::AnimatorParameter p;
        p.name = t;
        c->parameters.push_back(p);
        engine::AnimatorState s;
        s.name = t;
        c->states.push_back(s);
        // Two transitions per trigger: one from any state, and one from the trigger's own state,
        // so that firing it again enters the state anew. Three triggers give four states and six
        // transitions.
        for (const char* from : {"", t}) {
            engine::AnimatorTransition tr;
            tr.from = from;
            tr.to = t;
            engine::AnimatorCondition cond;
            cond.parameter = t;
            tr.conditions.push_back(cond);
            c->transitions.push_back(tr);
        }
    }
    return c;
}

// Builds the widgets by hand from bare objects, without the game's scenes. Animated lines share a
// controller that has a state for each trigger, so a test can tell from a line's state which
// trigger it got last.
class InLevelWidgetsTest : public leveltest::LevelFixture {
protected:
    // Leaving out the animator gives a plain text, as the banner and the key counter need.
    engine::Text* Line(GameObject& parent, const char* name, bool animated = true) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetParent(&parent.transform());
        o->AddComponent<engine::RectTransform>();
        auto* text = o->AddComponent<engine::Text>();
        if (animated) o->AddComponent<engine::Animator>()->SetController(feedController);
        return text;
    }
    /// A feed of `lines` lines, as the screen has one.
    DisplayTextUI* Feed(int lines) {
        GameObject* o = GameObject::Create("Feed");
        // The object stays inactive until its lines are in place, so the feed wakes with a full
        // list. The frame at the end lets it start before a test uses it.
        o->SetActive(false);
        auto* feed = o->AddComponent<DisplayTextUI>();
        for (int i = 0; i < lines; ++i) feed->Texts.emplace_back(Line(*o, ("Line" + std::to_string(i)).c_str()));
        o->SetActive(true);
        Frames(1);
        return feed;
    }
    static std::vector<std::string> Texts(const DisplayTextUI& feed) {
        std::vector<std::string> out;
        for (const auto& t : feed.Texts) out.push_back(t->text);
        return out;
    }
    // Reads the state the animator is in now, so a test runs a frame after firing a trigger before
    // it asks. A state outside the list gives "?".
    static std::string StateOf(const engine::Text* line) {
        auto* a = line->GetComponent<engine::Animator>();
        for (const char* s : {"show", "down", "fade", "Idle"})
            if (a->GetCurrentAnimatorStateInfo().IsName(s)) return s;
        return "?";
    }

    std::shared_ptr<engine::AnimatorController> feedController = TriggerController({"show", "down", "fade"});
};

TEST_F(InLevelWidgetsTest, FeedKeepsTheNewestLinesAndDropsTheOldest) {
    DisplayTextUI* feed = Feed(4);
    // Five texts for four lines: each new one enters at index 0 and pushes the others down, so "a"
    // falls off the end.
    for (const char* t : {"a", "b", "c", "d", "e"}) feed->ShowText(t);
    EXPECT_EQ(Texts(*feed), (std::vector<std::string>{"e", "d", "c", "b"}));
    // The animators act on their triggers during a frame, while the texts above could be compared
    // at once.
    Frames(1);
    EXPECT_EQ(StateOf(feed->Texts[0].Get()), "show");
    EXPECT_EQ(StateOf(feed->Texts[3].Get()), "down");
}

TEST_F(InLevelWidgetsTest, FeedLinesFadeFromTheBottomOnePerFrame) {
    DisplayTextUI* feed = Feed(4);
    for (const char* t : {"a", "b", "c", "d"}) feed->ShowText(t);
    // All four expire together at 1.5 s: they fade over four frames, the oldest first.
    Seconds(1.5);
    std::vector<int> fadedAt;
    // Eight frames are twice what four lines need, so the last sample must have all of them faded.
    for (int frame = 0; frame < 8; ++frame) {
        Frames(1);
        int faded = 0;
        // The comparison adds 1 for a faded line and 0 for another.
        for (const auto& line : feed->Texts) faded += StateOf(line.Get()) == "fade";
        fadedAt.push_back(faded);
    }
    EXPECT_EQ(StateOf(feed->Texts[3].Get()), "fade");
    // Two lines fading in the same frame would show as a step of 2.
    for (std::size_t i = 1; i < fadedAt.size(); ++i) EXPECT_LE(fadedAt[i] - fadedAt[i - 1], 1) << "frame " << i;
    EXPECT_EQ(fadedAt.back(), 4);
    EXPECT_FALSE(feed->IsShowingText());
    EXPECT_EQ(Texts(*feed), (std::vector<std::string>{"d", "c", "b", "a"})) << "a faded line keeps its text";
}

TEST_F(InLevelWidgetsTest, FeedStandsStillWhilePaused) {
    DisplayTextUI* feed = Feed(2);
    feed->ShowText("a");
    engine::Time::SetTimeScale(0);
    // Far longer than the 1.5 seconds a line lasts, so the line survives only if its age follows
    // scaled time.
    Seconds(5);
    EXPECT_TRUE(feed->IsShowingText());
    EXPECT_NE(StateOf(feed->Texts[0].Get()), "fade");
    engine::Time::SetTimeScale(1);
    // A little more than one full lifetime after time resumes, enough for the line to expire.
    Seconds(1.6);
    EXPECT_FALSE(feed->IsShowingText());
}

TEST_F(InLevelWidgetsTest, EveryLevelEventEmptiesTheFeed) {
    DisplayTextUI* feed = Feed(3);
    engine::Event<>* events[] = {&level->OnEndlessModeNewLifeStarted, &level->OnCheckpointActivated,
                                 &level->OnGameAborted, &level->OnGameFinished, &level->OnGameReseted};
    for (engine::Event<>* e : events) {
        feed->ShowText("x");
        feed->ShowText("y");
        // No frame runs between the event and the checks, so the feed has to be emptied within the
        // call itself.
        e->Invoke();
        EXPECT_EQ(Texts(*feed), (std::vector<std::string>{"", "", ""}));
        EXPECT_FALSE(feed->IsShowingText());
    }
}

TEST_F(InLevelWidgetsTest, BannerShowsQueuedMessagesInTurn) {
    // A banner awake from the start, and one woken only after the messages came (its panel shown later).
    for (const bool wokenLate : {false, true}) {
        SCOPED_TRACE(wokenLate ? "woken late" : "awake");
        GameObject* o = GameObject::Create("Banner");
        if (wokenLate) o->SetActive(false);
        auto* banner = o->AddComponent<AnimatedMessage>();
        banner->titleText = Line(*o, "Title", false);
        banner->messageText = Line(*o, "Message", false);
        // In the second case the banner is still inactive here, so the messages must be kept until
        // it wakes. The third has an empty title, which has to replace the title before it.
        banner->ShowMessage("1", "one");
        banner->ShowMessage("2", "two");
        banner->ShowMessage("", "three");
        o->SetActive(true);
        // Each message owns the banner for 2.25 s; sample the middle of each slot.
        const std::pair<double, const char*> slots[] = {{1.0, "one"}, {3.25, "two"}, {5.5, "three"}};
        double now = 0;
        for (const auto& [at, message] : slots) {
            Seconds(at - now);
            now = at;
            EXPECT_EQ(banner->messageText->text, message) << at;
        }
        EXPECT_EQ(banner->titleText->text, "");
        // Reaches 7.5 seconds, past the end of the last slot at 6.75.
        Seconds(2);
        EXPECT_FALSE(banner->IsMessageInProgress());
        EXPECT_EQ(banner->QueuedCount(), 0u);
        // The next case builds its own banner, so the old one must not stay in the world.
        engine::World::Current().Destroy(o);
    }
}

TEST_F(InLevelWidgetsTest, BannerQueuesLongMessagesInItsKeptRoomWithoutAllocatingAndMoreInTurnToo) {
    GameObject* o = GameObject::Create("Banner");
    auto* banner = o->AddComponent<AnimatedMessage>();
    banner->titleText = Line(*o, "Title", false);
    banner->messageText = Line(*o, "Message", false);
    // Texts too long to be held in place, as a biome's title and name are.
    constexpr int Count = static_cast<int>(AnimatedMessage::KeptSlots) + 4;
    // The strings are built before counting starts, so their own allocations do not show up in the
    // measurement.
    std::vector<std::string> titles, messages;
    for (int i = 0; i < Count; ++i) {
        titles.push_back("the title of the long message number " + std::to_string(i));
        messages.push_back("the text of the long message number " + std::to_string(i));
    }
    // One shown and one waiting; once that one is up the ring starts one slot on, and the kept room fills round
    // its end.
    banner->ShowMessage(titles[0], messages[0]);
    banner->ShowMessage(titles[1], messages[1]);
    // At 3.25 seconds the second message is up and none is waiting, so the whole kept room is free
    // for the next ones.
    Seconds(3.25);
    ASSERT_EQ(banner->messageText->text, messages[1]);
    // Only the growth of the counter matters, as building the banner and the strings has already
    // added to it.
    const long long before = test_support::AllocationCount().load();
    int queued = 2;
    for (; queued < 2 + static_cast<int>(AnimatedMessage::KeptSlots); ++queued)
        banner->ShowMessage(titles[queued], messages[queued]);
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0) << "queued in the kept room";
    // Past it the queue grows, and keeps the order.
    for (; queued < Count; ++queued) banner->ShowMessage(titles[queued], messages[queued]);
    // Messages 0 and 1 have left the queue, the second being on screen, so all the rest are
    // waiting.
    EXPECT_EQ(banner->QueuedCount(), static_cast<std::size_t>(Count - 2));
    for (int i = 2; i < Count; ++i) {
        // Each step is exactly one slot, so every sample falls one second into its message: 5.5
        // seconds lies in the slot that begins at 4.5.
        Seconds(2.25);
        EXPECT_EQ(banner->titleText->text, titles[i]) << i;
        EXPECT_EQ(banner->messageText->text, messages[i]) << i;
    }
    Seconds(2.25);
    EXPECT_FALSE(banner->IsMessageInProgress());
    EXPECT_EQ(banner->QueuedCount(), 0u);
}

TEST_F(InLevelWidgetsTest, KeyCounterShowsOnCampaignLevelsOnly) {
    GameManager* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject* group = GameObject::Create("Keys");
    auto* keys = group->AddComponent<KeysCollectedInLevelUI>();
    // The component hides the very object it sits on, so the calls below also reach it while that
    // object is inactive or about to be.
    keys->keysCollectedUiParent = group;
    keys->keyAmountLeftToCollectInLevelText = Line(*group, "Text", false);
    LevelData data;
    data.NumberOfSecretCollectibles = 2;
    struct Case {
        const char* label;
        bool cup, endless, event;
        int keys;
        bool shown;
        const char* text;
    };
    // A campaign level shows the counter even without keys, as "0/0". A cup, an endless run and an
    // event hide it, and their text is not checked.
    const Case cases[] = {
        {"campaign", false, false, false, 2, true, "0/2"},
        {"campaign without keys", false, false, false, 0, true, "0/0"},
        {"cup", true, false, false, 2, false, nullptr},
        {"endless", false, true, false, 2, false, nullptr},
        {"event", false, false, true, 2, false, nullptr},
    };
    for (const Case& c : cases) {
        game->IsCup = c.cup;
        game->IsEndless = c.endless;
        game->IsEvent = c.event;
        data.NumberOfSecretCollectibles = c.keys;
        keys->SetKeysAndVisibility(&data);
        EXPECT_EQ(group->ActiveSelf(), c.shown) << c.label;
        if (c.text) {
            EXPECT_EQ(keys->keyAmountLeftToCollectInLevelText->text, c.text) << c.label;
        }
        // Shown again for the next case, so a hidden counter there can only come from that case's
        // own call.
        group->SetActive(true);
    }
}

TEST_F(InLevelWidgetsTest, FlipHintsPointAtTheWantedButton) {
    auto controller = TriggerController({"getAttention", "default"});
    auto make = [&](const char* name) {
        GameObject* o = GameObject::Create(name);
        auto* a = o->AddComponent<engine::Animator>();
        a->SetController(controller);
        return a;
    };
    auto* hints = GameObject::Create("Hints")->AddComponent<PedalHandlerUi>();
    hints->flipBackwardAnimator = make("Back");
    hints->flipForwardAnimator = make("Forward");
    auto state = [](engine::Animator* a) {
        return a->GetCurrentAnimatorStateInfo().IsName("getAttention") ? "getAttention"
               : a->GetCurrentAnimatorStateInfo().IsName("default")    ? "default"
                                                                       : "?";
    };
    // The second case turns the hint round, so the button that had the attention must also give it
    // up.
    const struct {
        bool backward;
        const char *back, *forward;
    } cases[] = {{true, "getAttention", "default"}, {false, "default", "getAttention"}};
    for (const auto& c : cases) {
        hints->StartRotationPedalAttentionAnimation(c.backward);
        Frames(1);
        EXPECT_STREQ(state(hints->flipBackwardAnimator.Get()), c.back);
        EXPECT_STREQ(state(hints->flipForwardAnimator.Get()), c.forward);
    }
    // Stopping sends both buttons to "default", whichever of them was calling for attention.
    hints->StopPedalAnimations();
    Frames(1);
    EXPECT_STREQ(state(hints->flipBackwardAnimator.Get()), "default");
    EXPECT_STREQ(state(hints->flipForwardAnimator.Get()), "default");
}

TEST_F(InLevelWidgetsTest, GhostMarkerFollowsTheRecordedProgressBetweenSamples) {
    auto* slider = GameObject::Create("Progress")->AddComponent<PositionSlider>();
    // Pairs of time and progress. Between two samples the value is interpolated: 2.5 lies halfway
    // between 0.25 and 0.3 and gives 0.275, and 1.5 gives 0.175. Past the last sample the marker
    // stays at 0.3.
    const PositionSliderData samples[] = {{0, 0}, {1, 0.1f}, {2, 0.25f}, {3, 0.3f}};
    slider->SetGhostSamples(samples);
    struct Case {
        float t, value;
    };
    // In race-clock order, then back in time (the search starts over), then past the end.
    for (const Case& c :
         {Case{0, 0}, Case{0.5f, 0.05f}, Case{2.5f, 0.275f}, Case{3, 0.3f}, Case{1.5f, 0.175f}, Case{10, 0.3f}})
        EXPECT_NEAR(slider->GhostValueAt(c.t), c.value, 1e-5f) << c.t;
    EXPECT_EQ(IGhostProgressBar::Instance, slider) << "the ghost car finds it from below";
    // Clearing drops the recording as well as the flag, so a time that gave 0.1 before now gives
    // 0.
    slider->ClearGhostSamples();
    EXPECT_FALSE(slider->hasGhostData);
    EXPECT_NEAR(slider->GhostValueAt(1), 0, 1e-6f) << "no samples, no marker place";
}

TEST_F(InLevelWidgetsTest, CarLabelFlagMovesLeftForLongerNames) {
    struct Case {
        int length;
        float min;
    };
    // The left edge stays at 0.2 up to three characters, then falls evenly to 0 at twelve: seven
    // characters give 0.2 * (12 - 7) / 9, about 0.11. Longer names stay at 0, and the flag keeps
    // its width of 0.2.
    for (const Case& c : {Case{2, 0.2f}, Case{3, 0.2f}, Case{7, 0.2f * 5 / 9}, Case{12, 0}, Case{20, 0}}) {
        const auto [min, max] = CarCanvas::FlagAnchorsFor(c.length);
        EXPECT_NEAR(min, c.min, 1e-4f) << c.length;
        EXPECT_NEAR(max, c.min + 0.2f, 1e-4f) << c.length;
    }
}

TEST_F(InLevelWidgetsTest, ACarsLabelStandsUprightOverItWhileAWindowShowsIt) {
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "with a window" : "without one");
        GameObject* car = GameObject::Create("Rival car");
        car->transform().SetPositionAndRotation(engine::Vector3(5, 2, -3), engine::Quaternion::Euler(0, 70, 25));
        GameObject* label = GameObject::Create("Label");
        // Without keeping the world position, the label takes its place relative to the car, which
        // the local offset below then sets.
        label->transform().SetParent(&car->transform(), false);
        label->transform().SetLocalPosition(engine::Vector3(0, 1.5f, 0));
        auto* canvas = label->AddComponent<CarCanvas>();
        canvas->SetOnlyName("Rival");  // named: it stays up without a racing level around it
        engine::Application::SetHeadless(!window);
        Frames(1);
        // Moved and turned again after a first frame, so the label must follow the car on each
        // frame and not just be placed once.
        car->transform().SetPositionAndRotation(engine::Vector3(9, 2.5f, -1), engine::Quaternion::Euler(-10, 95, 40));
        Frames(1);
        const engine::Transform& t = label->transform();
        if (window) {
            // The offset is added along the world's up axis. A label that merely rode along as a
            // child would lean with the car's 40 degree roll and end up elsewhere.
            const engine::Vector3 over = car->transform().Position() + engine::Vector3(0, 1.5f, 0);
            EXPECT_LT(engine::Vector3::Distance(t.Position(), over), 1e-4f);
            EXPECT_LT(engine::Quaternion::Angle(t.Rotation(), engine::Quaternion::identity()), 0.01f);
        } else {
            // Nobody sees it: it rides along as the car's child, turned with it.
            EXPECT_TRUE(t.LocalPosition() == engine::Vector3(0, 1.5f, 0));
            EXPECT_TRUE(t.LocalRotation() == engine::Quaternion::identity());
        }
        // The headless switch belongs to the whole application, so it is put back before anything
        // else runs.
        engine::Application::SetHeadless(true);
    }
}

}  // namespace
