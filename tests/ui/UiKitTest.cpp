// The small UI pieces of the menus: back stack, scroll centring, the
// aspect-ratio rescale, text skins, image helpers, the information dialog
// and the logo fade, on the headless clock.
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/BackStack.h"
#include "core/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/math/Bounds.h"
#include "engine/math/Random.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "support/TestSession.h"
#include "ui/AnimatedInfoUIText.h"
#include "ui/BackStackNavigator.h"
#include "ui/ButtonActiveAndInactiveController.h"
#include "ui/ButtonController.h"
#include "ui/FadeOut.h"
#include "ui/FlexibleUIText.h"
#include "ui/InfoDialogUI.h"
#include "ui/MyBtnLayout.h"
#include "ui/RandomizeContents.h"
#include "ui/SafeAreaHandler.h"
#include "ui/ScaleBasedOnAspectRatio.h"
#include "ui/ScrollHider.h"
#include "ui/ScrollRectFocus.h"
#include "ui/UIExtensions.h"
#include "ui/UIHelper.h"
#include "ui/UiWindow.h"

namespace {

using namespace engine;

// Shared ground for the tests below: a session without assets, its world and an empty canvas.
// UiObject is public and static so that MakeScroll, which is no member, can build its parts with
// it.
class UiKit : public ::testing::Test {
public:
    // Creates an object with a rectangle under the parent. It is attached without keeping its
    // world placement, and its size is set after that, so the size given is the one it ends up
    // with. The world owns the object; the reference is good until the object is destroyed.
    static RectTransform& UiObject(const char* name, Transform& parent, Vector2 size = {100, 100}) {
        GameObject* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        go->transform().SetParent(&parent, false);
        rt->sizeDelta = size;
        return *rt;
    }

protected:
    UiKit() {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    // Advances the world by n steps of the fixed headless frame time, a sixtieth of a second, so
    // 60 frames make one second whatever the speed of the machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(FrameLoop::HeadlessFrameSeconds);
    }

    // Must stay above the world reference, which is bound to this session when the members are
    // initialised in order.
    app::GameSession session{test_support::TestSession{.assets = false}};
    World& world = session.World();
    GameObject* canvas = nullptr;
};

// ---- back stack ----

enum class Panel { Open, Closed, Destroyed };

TEST_F(UiKit, BackStepSkipsClosedAndDestroyedPanelsAndClosesTheFirstOpenOne) {
    struct Case {
        const char* name;
        std::vector<Panel> stack;  // bottom first
        int closes;                // index of the panel closed, -1 for none
        std::size_t left;          // entries left on the stack
    };
    // In the third row the step drops the destroyed and the closed panel, then closes panel 0, so
    // nothing is left. In the fourth it drops the closed one, closes panel 1 and leaves panel 0
    // open on the stack.
    const Case cases[] = {
        {"empty", {}, -1, 0},
        {"top open", {Panel::Open, Panel::Open}, 1, 1},
        {"closed and destroyed on top", {Panel::Open, Panel::Closed, Panel::Destroyed}, 0, 0},
        {"open below closed", {Panel::Open, Panel::Open, Panel::Closed}, 1, 1},
        {"nothing open", {Panel::Closed, Panel::Destroyed}, -1, 0},
    };
    auto* stack = GameObject::Create("BackStack")->AddComponent<BackStack>();
    ASSERT_EQ(BackStack::Instance, stack);
    int raised = 0;
    auto sub = stack->OnBackButtonPressed.Add([&] { ++raised; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stack and the listener serve all rows, so the counter and the entries are cleared
        // before each.
        raised = 0;
        stack->Clear();
        // A Ref turns false once its object is destroyed, where a plain pointer would dangle; the
        // last loop relies on this to pass over destroyed panels.
        std::vector<Ref<GameObject>> panels;
        for (Panel p : c.stack) {
            GameObject* go = GameObject::Create("Panel");
            // The panel goes onto the stack while open and is closed or destroyed afterwards,
            // which leaves the stale entry the step has to skip.
            stack->AddToBackStack(go);
            panels.emplace_back(go);
            if (p == Panel::Closed) go->SetActive(false);
            if (p == Panel::Destroyed) world.DestroyImmediate(go);
        }
        // The step reports success, and raises its event once, when it closed a panel; dropping
        // stale entries alone counts as neither.
        EXPECT_EQ(stack->GoBackOneStepIfStacksExist(), c.closes >= 0);
        EXPECT_EQ(raised, c.closes >= 0 ? 1 : 0);
        EXPECT_EQ(stack->Count(), c.left);
        for (std::size_t i = 0; i < panels.size(); ++i) {
            if (!panels[i]) continue;
            // A panel is still active if it started open and is not the one just closed, so open
            // panels further down must be untouched.
            const bool wasOpen = c.stack[i] == Panel::Open;
            EXPECT_EQ(panels[i]->ActiveSelf(), wasOpen && static_cast<int>(i) != c.closes) << "panel " << i;
        }
    }
}

TEST_F(UiKit, BackButtonWaitsOutALevelButTheNavigatorStepsAnywhere) {
    auto* stack = GameObject::Create("BackStack")->AddComponent<BackStack>();
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    auto* navigator = GameObject::Create("Back")->AddComponent<BackStackNavigator>();
    // The two flags tell the game manager's state, viaNavigator picks the way in, and closes says
    // whether the panel should go.
    struct Case {
        bool mainMenuOpen, garageOpen;
        bool viaNavigator;
        bool closes;
    };
    const Case cases[] = {
        {false, false, false, false},  // in a level
        {true, false, false, true},
        {false, true, false, true},
        {false, false, true, true},  // in a level, through the navigator
    };
    for (const Case& c : cases) {
        GameObject* panel = GameObject::Create("Panel");
        // The first row leaves its panel on the stack, so each row starts by emptying it.
        stack->Clear();
        stack->AddToBackStack(panel);
        game->IsMainMenuOpen = c.mainMenuOpen;
        game->IsGarageOpen = c.garageOpen;
        if (c.viaNavigator)
            navigator->GoBackOneStepOnBackStack();
        else
            stack->OnBackButton();
        // The failure message prints the row's three flags as digits, for example 001 for the
        // navigator in a level.
        EXPECT_EQ(panel->ActiveSelf(), !c.closes) << c.mainMenuOpen << c.garageOpen << c.viaNavigator;
    }
}

// ---- scroll centring ----

/// A 400 x 100 view onto a content strip hanging from its left edge, with one 100-wide item.
struct ScrollRig {
    // Plain pointers into the world; they are dead once the view object has been destroyed.
    ScrollRect* scroll;
    RectTransform* content;
    RectTransform* item;
};

// Builds view, content and item so that itemCentre is the distance from the content's left edge to
// the middle of the item, which keeps the expected positions easy to work out.
ScrollRig MakeScroll(Transform& parent, float contentWidth, float itemCentre) {
    RectTransform& view = UiKit::UiObject("View", parent, {400, 100});
    auto* scroll = view.gameObject().AddComponent<ScrollRect>();
    // Clamped and without inertia, the list stays where it is put, so a position read back is the
    // one that was set and not a drifting one.
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = false;
    scroll->vertical = false;
    RectTransform& content = UiKit::UiObject("Content", view.transform(), {contentWidth, 100});
    // Anchor and pivot both sit on the left edge, so a wider content grows to the right and
    // position 0 shows its start.
    content.anchorMin = content.anchorMax = {0, 0.5f};
    content.pivot = {0, 0.5f};
    scroll->content = &content;
    RectTransform& item = UiKit::UiObject("Item", content.transform(), {100, 100});
    item.anchorMin = item.anchorMax = {0, 0.5f};
    // The item is anchored to the same left edge, and its own pivot is its middle, so this x is
    // its centre.
    item.anchoredPosition = {itemCentre, 0};
    return {scroll, &content, &item};
}

TEST_F(UiKit, CentringATargetMovesTheListAndClampsAtBothEnds) {
    struct Case {
        // For a centre at 400 the formula gives (400 - 200) / 800 = 0.25. At 100 it gives -0.125,
        // held at 0, and at 1150 it gives 1.1875, held at 1.
        float contentWidth, start, itemCentre, expected;
    };
    // With 800 of 1200 hidden, an item centred at x sits mid-view at (x - 200) / 800.
    const Case cases[] = {
        {1200, 0.5f, 600, 0.5f},                                                      // already centred: unchanged
        {1200, 0.0f, 600, 0.5f},  {1200, 0.2f, 400, 0.25f}, {1200, 0.3f, 100, 0.0f},  // near the left end
        {1200, 0.3f, 1150, 1.0f},                                                     // near the right end
        {400, 0.0f, 350, 0.0f},  // nothing hidden: the list cannot move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.contentWidth << " " << c.start << " " << c.itemCentre);
        ScrollRig rig = MakeScroll(canvas->transform(), c.contentWidth, c.itemCentre);
        rig.scroll->SetHorizontalNormalizedPosition(c.start);
        // With 0 as the last argument the list is in place when the call returns; no frame is run
        // before the check.
        UIExtensions::ScrollToCenter(*rig.scroll, *rig.item, 0);
        EXPECT_NEAR(rig.scroll->HorizontalNormalizedPosition(), c.expected, 1e-4f);
        // Takes the row's list off the canvas before the next one is built.
        world.DestroyImmediate(&rig.scroll->gameObject());
    }
}

TEST_F(UiKit, EdgeOffsetsReadBackWhatWasSet) {
    RectTransform& rt = UiObject("Bar", canvas->transform());
    // With the anchors on opposite corners the four offsets are distances from the parent's edges,
    // which is what the setters and getters work in.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    struct Edge {
        const char* name;
        // Plain function pointers let one loop run all four setter and getter pairs.
        void (*set)(RectTransform&, float);
        float (*get)(const RectTransform&);
        float value;
    };
    const Edge edges[] = {{"left", &UIExtensions::SetLeft, &UIExtensions::GetLeft, 10},
                          {"right", &UIExtensions::SetRight, &UIExtensions::GetRight, 20},
                          {"top", &UIExtensions::SetTop, &UIExtensions::GetTop, 30},
                          {"bottom", &UIExtensions::SetBottom, &UIExtensions::GetBottom, 40}};
    // A 100 x 100 rectangle around its anchor point lies 50 inside each edge.
    float expected[] = {-50, -50, -50, -50};
    // After each setter all four edges are read, so a setter that shifts another edge is caught at
    // once.
    for (int i = 0; i < 4; ++i) {
        edges[i].set(rt, edges[i].value);
        expected[i] = edges[i].value;
        for (int j = 0; j < 4; ++j)
            EXPECT_FLOAT_EQ(edges[j].get(rt), expected[j])
                << "after setting " << edges[i].name << ": " << edges[j].name;
    }
    Frames(1);  // the canvas takes the screen's size when the layout runs
    // Left and right take 10 + 20 from the width, top and bottom 30 + 40 from the height.
    EXPECT_FLOAT_EQ(rt.rect().width, 1280 - 30);
    EXPECT_FLOAT_EQ(rt.rect().height, 720 - 70);
}

TEST_F(UiKit, BoundsOfARectangleInAnotherSpaceCoverAllThreeAxes) {
    RectTransform& view = UiObject("View", canvas->transform(), {400, 300});
    RectTransform& card = UiObject("Card", view.transform(), {200, 100});
    card.anchoredPosition = {30, 20};
    card.transform().SetLocalEulerAngles({0, 60, 0});  // turned away about y: 100 wide, 173 deep
    // The box is given in the view's space, so its centre is the card's offset of (30, 20). The
    // 200 wide card covers 200 x cos 60 = 100 across and 200 x sin 60 = 173.2 in depth.
    const Bounds box = UIExtensions::TransformBoundsTo(&card, view);
    EXPECT_NEAR(box.center.x, 30, 1e-3f);
    EXPECT_NEAR(box.center.y, 20, 1e-3f);
    EXPECT_NEAR(box.center.z, 0, 1e-3f);
    EXPECT_NEAR(box.size().x, 100, 1e-3f);
    EXPECT_NEAR(box.size().y, 100, 1e-3f);
    EXPECT_NEAR(box.size().z, 173.205f, 1e-2f);

    // A null rectangle is allowed and yields an empty box at the origin.
    const Bounds none = UIExtensions::TransformBoundsTo(nullptr, view);
    EXPECT_EQ(none.center, Vector3::zero());
    EXPECT_EQ(none.size(), Vector3::zero());
}

TEST_F(UiKit, SmoothCentringEndsExactlyOnTheGoalWhenItsTimeIsUp) {
    ScrollRig rig = MakeScroll(canvas->transform(), 1200, 1000);  // goal (1000 - 200) / 800 = 1
    auto* focus = rig.scroll->gameObject().AddComponent<ScrollRectFocus>();
    focus->_scrollRectComponent = rig.scroll;
    // Only starts the movement; the frames below carry it on and isScrolling drops when it is
    // done.
    focus->MoveToTargetRectTransform(rig.item);
    float last = rig.scroll->HorizontalNormalizedPosition();
    int frames = 0;
    // The limit of 100 frames ends the loop if the movement does not finish.
    while (focus->isScrolling && frames < 100) {
        Frames(1);
        ++frames;
        const float now = rig.scroll->HorizontalNormalizedPosition();
        // The list may pause but must not run backwards on its way to the goal.
        EXPECT_GE(now, last) << "frame " << frames;
        last = now;
    }
    // A quarter of a second is 15 frames; one more is allowed for the frame in which the rounded
    // sum of steps reaches the end.
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16) << "0.25 s at 60 frames a second";
    // The timer stops at exactly its full length, so the last step lands on the goal itself and
    // not just short of or past it.
    EXPECT_FLOAT_EQ(focus->lerpTime, 0.25f);
    EXPECT_FLOAT_EQ(last, 1.0f);
}

// ---- aspect-ratio scale ----

TEST_F(UiKit, WideScreensScaleUpBetweenTheirAspectBounds) {
    struct Case {
        int width, height;
        float scale;
    };
    // The rows fit a straight rise from 1 at an aspect of 1.4 to 1.5 at 2.167, flat outside. For
    // 1920 x 1080 the aspect is 1.7778, and 1 + 0.5 x (1.7778 - 1.4) / 0.767 = 1.2463.
    const Case cases[] = {// 2340 / 1080 = 2.1667 stays a hair under the upper bound 2.167.
                          {1024, 768, 1.0f},
                          {1400, 1000, 1.0f},
                          {1920, 1080, 1.2463f},
                          {2340, 1080, 1.4998f},
                          {2560, 1080, 1.5f}};
    for (const Case& c : cases) {
        // The screen size has to be set before the scaler is switched on and runs.
        UiScreen::SetSize(c.width, c.height);
        GameObject* go = GameObject::Create("Scaled");
        go->SetActive(false);
        RectTransform& target = UiObject("Target", canvas->transform());
        // A starting scale other than 1 tells multiplying from overwriting: the expected x is
        // twice the factor, the expected z the factor itself.
        target.transform().SetLocalScale({2, 2, 1});
        auto* scaler = go->AddComponent<ScaleBasedOnAspectRatio>();
        scaler->rectTransformToScale = &target;
        go->SetActive(true);
        Frames(1);
        EXPECT_NEAR(target.transform().LocalScale().x, 2 * c.scale, 2e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(target.transform().LocalScale().z, c.scale, 1e-3f) << "the whole scale is multiplied";
        // If the scaler ran again in the next frame, it would change this 7.
        target.transform().SetLocalScale({7, 7, 7});
        Frames(1);
        EXPECT_FLOAT_EQ(target.transform().LocalScale().x, 7) << "it scales once only";
    }
}

// ---- text skins ----

TEST_F(UiKit, TextSkinsApplyByTypeAndLeaveUnskinnedTypesAlone) {
    // The set holds a skin for titles alone; a label of another type finds no entry.
    auto skins = std::make_shared<FlexibleUiData>();
    auto title = std::make_shared<FlexibleTextData>();
    title->textType = UiTextType::Title;
    title->fontColor = Color(1, 0.8f, 0.2f, 1);
    title->fontStyle = FontStyle::Bold;
    title->useShadow = true;
    title->shadowColor = Color(0, 0, 0, 0.6f);
    title->shadowDistance = {2, -2};
    skins->flexibleUiTextDatas.emplace_back(title);

    struct Case {
        UiTextType type;
        bool skinned;
    };
    for (const Case& c : {Case{UiTextType::Title, true}, Case{UiTextType::Pink, false}}) {
        GameObject* go = GameObject::Create("Label");
        // Switched off until the skin set and the type are in place, because the skin is applied
        // when the label is switched on.
        go->SetActive(false);
        auto* text = go->AddComponent<Text>();
        // White differs from the title colour, so the check can tell whether the skin was applied.
        text->color = Color::white();
        auto* shadow = go->AddComponent<Shadow>();
        auto* skin = go->AddComponent<FlexibleUIText>();
        skin->flexibleUiData.Set(skins);
        skin->textType = c.type;
        go->SetActive(true);
        EXPECT_EQ(text->color == title->fontColor, c.skinned);
        EXPECT_EQ(text->fontStyle, c.skinned ? FontStyle::Bold : FontStyle::Normal);
        // Compared as a truth value, so one line covers both rows: the title takes the skin's
        // distance and the other label must not have it.
        EXPECT_EQ(shadow->effectDistance == Vector2(2, -2), c.skinned);
        EXPECT_TRUE(shadow->Enabled());
    }
}

// ---- image helper ----

TEST_F(UiKit, ImageColourByIndexIgnoresIndicesOutsideTheList) {
    RectTransform& rt = UiObject("Icon", canvas->transform());
    auto* image = rt.gameObject().AddComponent<Image>();
    auto* helper = rt.gameObject().AddComponent<UIHelper>();
    // Two colours, so 0 and 1 are the valid indices.
    helper->Colors = {Color::red(), Color::green()};
    struct Case {
        int index;
        Color expected;
    };
    image->color = Color::white();
    // The rows build on each other: 2 and -1 must leave the green set by index 1, and the final 0
    // shows that the helper still works after them.
    for (const Case& c :
         {Case{1, Color::green()}, Case{2, Color::green()}, Case{-1, Color::green()}, Case{0, Color::red()}}) {
        helper->SetImageColorIndex(c.index);
        EXPECT_TRUE(image->color == c.expected) << c.index;
    }
    rt.transform().SetLocalScale({2, 2, 1});
    // The scale of (2, 2, 1) is remembered at this first use, and 1.5 times it is (3, 3, 1.5).
    helper->SetScale(1.5f);
    EXPECT_EQ(rt.transform().LocalScale(), Vector3(3, 3, 1.5f)) << "relative to the scale when first used";
    // Factors are not piled up: 1 returns to the remembered scale instead of keeping the 3.
    helper->SetScale(1);
    EXPECT_EQ(rt.transform().LocalScale(), Vector3(2, 2, 1));
}

// ---- information dialog ----

TEST_F(UiKit, InfoDialogRunsItsCallbackAndClosesWhenAskedTo) {
    // Runs the same click with and without the order to destroy the dialog.
    for (bool destroy : {true, false}) {
        GameObject* go = GameObject::Create("InfoDialog");
        auto* dialog = go->AddComponent<InfoDialogUI>();
        auto* topic = UiObject("Topic", go->transform()).gameObject().AddComponent<Text>();
        dialog->TopicText = topic;
        dialog->ShouldDestroyDialogOnButtonClick = destroy;
        int runs = 0;
        dialog->SetInfoDialog("提示", "网络不可用", [&] { ++runs; });
        EXPECT_EQ(topic->text, "提示");
        // Watches the object's life; the plain pointer could not tell whether it is still there
        // after the click.
        Ref<GameObject> alive(go);
        dialog->OnInfoButtonClicked();
        // One frame gives a requested destruction the time to take effect before the Ref is read.
        Frames(1);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(static_cast<bool>(alive), !destroy);
    }
}

// ---- logo fade ----

TEST_F(UiKit, LogoHoldsThenFadesOutAndFromBlackFadesSlower) {
    struct Case {
        bool fromBlack;
        double opaqueUntil;  // still fully opaque
        double visibleAt;    // still shown, partly faded
        double goneBy;       // switched off
    };
    // Fade: 0.01 per sixtieth -> 1.67 s after a 0.5 s hold; from black 0.005 -> 3.33 s at once.
    const Case cases[] = {{false, 0.45, 2.1, 2.25}, {true, 0.0, 3.25, 3.4}};
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Logo");
        // The fade must find its image when it is switched on, so the object stays off until the
        // image is linked.
        go->SetActive(false);
        auto* image = go->AddComponent<Image>();
        auto* fade = go->AddComponent<FadeOut>();
        fade->BGImg = image;
        go->SetActive(true);
        Frames(1);  // it runs
        if (c.fromBlack) fade->SetFadeFromBlack();
        // Time already spent in the current fade. The normal one has run for the frame above; the
        // one from black starts over with the call and so begins at 0.
        double now = c.fromBlack ? 0 : 1.0 / 60;
        // Runs on to the moment t, rounding to whole frames: from 1/60 to 0.45 s that is 26. The
        // moments must be given in rising order.
        auto until = [&](double t) {
            Frames(static_cast<int>((t - now) * 60 + 0.5));
            now = t;
        };
        if (!c.fromBlack) {
            until(c.opaqueUntil);
            EXPECT_FLOAT_EQ(image->color.a, 1);
        }
        // At 2.1 s the normal fade has run 1.6 s past its hold and has 1 - 96 x 0.01 = 0.04 left.
        // From black, 3.25 s leave 1 - 195 x 0.005 = 0.025. Both lie between 0 and 0.1.
        until(c.visibleAt);
        EXPECT_TRUE(go->ActiveSelf()) << c.fromBlack;
        EXPECT_GT(image->color.a, 0) << c.fromBlack;
        EXPECT_LT(image->color.a, 0.1f) << c.fromBlack;
        // The fades end near 2.17 s and 3.33 s, so both objects must be switched off by now.
        until(c.goneBy);
        EXPECT_FALSE(go->ActiveSelf()) << c.fromBlack;
        // The slower rate of the fade from black does not stay behind for the next use.
        EXPECT_FLOAT_EQ(fade->rate, fade->rateToFade);
    }
}

// ---- floating info text ----

TEST_F(UiKit, AnInfoTextReusedWhileShowingRestartsItsDisplayTime) {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"reset", "trigger"}, {"animate", "trigger"}};
    for (const char* name : {"Shown", "Leave"}) {
        AnimatorState state;
        state.name = name;
        // Looping clips have no end of their own, so a state lasts until a trigger moves it on.
        state.clip.loop = true;
        controller->states.push_back(state);
    }
    controller->transitions = {{"Shown", "Leave", false, 1, 0, {{"animate", "if", 0}}},
                               {"", "Shown", false, 1, 0, {{"reset", "if", 0}}}};
    GameObject* go = &UiObject("InfoText", canvas->transform()).gameObject();
    auto* info = go->AddComponent<AnimatedInfoUIText>();
    GameObject* label = &UiObject("Label", go->transform()).gameObject();
    label->AddComponent<Text>();
    auto* animator = label->AddComponent<Animator>();
    animator->SetController(controller);
    // Hidden to begin with, so the active check after SetText proves that the call shows the
    // object.
    go->SetActive(false);
    auto leaving = [&] { return animator->GetCurrentAnimatorStateInfo(0).IsName("Leave"); };

    info->SetText("+100", {300, 200});
    EXPECT_TRUE(go->ActiveSelf());
    // The test does not link infoText; the component has found the label by the time SetText
    // returns.
    EXPECT_EQ(info->infoText->text, "+100");
    // 90 frames are 1.5 s, short of the 2 s the text stays.
    Frames(90);
    EXPECT_EQ(label->transform().Position(), Vector3(300, 200, 0)) << "at the screen point, after layout too";
    EXPECT_FALSE(leaving());
    info->SetText("+200", {50, 60});  // 1.5 s into the first one
    // Now 2.5 s since the first text but 1 s since the second: a timer that was not restarted
    // would have fired.
    Frames(60);
    EXPECT_FALSE(leaving()) << "the first text's 2 s are up, the second's are not";
    // Together with the 60 frames before, 122 have passed since the second text, just over its 2
    // s.
    Frames(62);
    EXPECT_TRUE(leaving());
    info->SetText("完美落地", {0, 0}, 0.5f);
    // Two frames let the animator act on the trigger and come back from Leave.
    Frames(2);
    EXPECT_FALSE(leaving()) << "reset";
    // 32 frames, or 0.53 s, have now passed since the call, just over the override of 0.5 s.
    Frames(30);
    EXPECT_TRUE(leaving()) << "an override time replaces the 2 s";
    // Called by hand, as the clips built above do not report their end.
    info->OnAnimationFinished();
    EXPECT_FALSE(go->ActiveSelf());
}

// ---- window, two-state buttons ----

TEST_F(UiKit, WindowHeaderIconShowsOnlyWithAPicture) {
    GameObject* go = GameObject::Create("Window");
    auto* window = go->AddComponent<UiWindow>();
    auto* header = UiObject("Header", go->transform()).gameObject().AddComponent<Text>();
    auto* icon = UiObject("Icon", go->transform()).gameObject().AddComponent<Image>();
    window->headerText = header;
    window->headerIcon = icon;
    // Two separate blank sprites, told apart by their address in the checks below.
    const auto coin = std::make_shared<Sprite>();
    const auto gem = std::make_shared<Sprite>();

    window->SetupUiWindow("金币不足", "", "", coin);
    EXPECT_EQ(header->text, "金币不足");
    EXPECT_TRUE(icon->gameObject().ActiveSelf());
    EXPECT_EQ(icon->sprite.Shared(), coin);
    // Leaving the picture out is not the same as passing null: this form does not touch the
    // sprite, and the icon's visibility follows from whether it has one.
    window->SetupUiWindow("升级", "", "");
    EXPECT_TRUE(icon->gameObject().ActiveSelf()) << "the three-text form keeps the picture";
    EXPECT_EQ(icon->sprite.Shared(), coin);
    // An explicit null removes the picture, so the icon is hidden here and stays hidden in the
    // next call without a picture.
    window->SetupUiWindow("宝石不足", "", "", nullptr);
    EXPECT_FALSE(icon->gameObject().ActiveSelf());
    window->SetupUiWindow("钥匙", "", "");
    EXPECT_FALSE(icon->gameObject().ActiveSelf()) << "and hides an icon without one";
    window->SetupUiWindow("宝石", "", "", gem);
    EXPECT_TRUE(icon->gameObject().ActiveSelf());
    EXPECT_EQ(icon->sprite.Shared(), gem);
}

TEST_F(UiKit, TwoStateButtonsShowExactlyOneLook) {
    GameObject* host = GameObject::Create("Buttons");
    auto* looks = host->AddComponent<ButtonActiveAndInactiveController>();
    GameObject* on = GameObject::Create("On");
    GameObject* off = GameObject::Create("Off");
    looks->buttonActiveParent = on;
    looks->buttonInactiveParent = off;

    GameObject* verify = GameObject::Create("Verify");
    // The button and both looks are linked before the controller is switched on.
    verify->SetActive(false);
    auto* button = verify->AddComponent<Button>();
    auto* controller = verify->AddComponent<EmailVerification::ButtonController>();
    GameObject* enabledLook = GameObject::Create("Enabled");
    GameObject* disabledLook = GameObject::Create("Disabled");
    controller->buttonScript = button;
    controller->enabledGO = enabledLook;
    controller->disabledGO = disabledLook;
    verify->SetActive(true);

    // Both looks start active, so the first pass already has to hide one; the sequence then covers
    // a change in each direction.
    for (bool state : {false, true, false}) {
        looks->SetButtonIsActive(state);
        EXPECT_EQ(on->ActiveSelf(), state);
        EXPECT_EQ(off->ActiveSelf(), !state);
        controller->SetButtonIsEnabled(state);
        EXPECT_EQ(button->Enabled(), state);
        EXPECT_EQ(enabledLook->ActiveSelf(), state);
        EXPECT_EQ(disabledLook->ActiveSelf(), !state);
    }
    // The loop left the button disabled. Showing it again discards that state, so code that wants
    // it disabled must say so after showing it.
    verify->SetActive(false);
    verify->SetActive(true);
    EXPECT_TRUE(button->Enabled()) << "showing the button enables it again";
    EXPECT_TRUE(enabledLook->ActiveSelf());
    EXPECT_FALSE(disabledLook->ActiveSelf());
}

// ---- scroll hider, safe area, random contents ----

TEST_F(UiKit, ScrollHiderShowsItemsReachingIntoTheVisibleStretch) {
    ScrollRig rig = MakeScroll(canvas->transform(), 1200, 600);
    rig.scroll->SetHorizontalNormalizedPosition(0.25f);  // 200 of 800 hidden to the left
    // Must follow the scrolling: it stores the visible stretch in static members, shared by all
    // later HideObject calls, and they hold the position of this moment. Here that is 200 to 200 +
    // 400 = 600.
    ScrollHider::Setup(*rig.scroll);
    EXPECT_FLOAT_EQ(ScrollHider::contentLeft, 200);
    EXPECT_FLOAT_EQ(ScrollHider::contentRight, 600);
    struct Case {
        float position, length;
        bool visible;
    };
    // An item counts as visible when its start or its end lies strictly between 200 and 600. The
    // position -300 counts as 300, and an item from 100 to 700 has both ends outside.
    const Case cases[] = {
        {300, 100, true},   // wholly inside
        {150, 100, true},   // its end reaches in
        {550, 100, true},   // its start lies inside
        {-300, 100, true},  // positions count by their size
        {100, 50, false},   // left of the stretch
        {650, 100, false},  // right of it
        {100, 600, false},  // spans the stretch: neither end inside
        {200, 0, false},    // the edges themselves are outside
    };
    GameObject* go = GameObject::Create("Item");
    auto* group = go->AddComponent<CanvasGroup>();
    for (const Case& c : cases) {
        // Neither of the two possible results, so the call has to write the alpha in both cases.
        group->alpha = 0.5f;
        // The return value is true for an item that is shown, contrary to what the call's name
        // suggests.
        EXPECT_EQ(ScrollHider::HideObject(*group, c.position, c.length), c.visible) << c.position << " " << c.length;
        EXPECT_EQ(group->alpha, c.visible ? 1.0f : 0.0f) << c.position << " " << c.length;
    }
}

TEST_F(UiKit, SafeAreaInsetsTheRectangleSidewaysInItsParentsUnits) {
    UiScreen::SetSize(2340, 1080);
    // The area runs from x = 90 to 2280 and leaves 40 of the 1080 pixels out of its height.
    UiScreen::SetSafeArea(Rect(90, 0, 2340 - 90 - 60, 1040));  // a notch left, rounded corners right
    RectTransform& parent = UiObject("Parent", canvas->transform(), {1170, 540});
    RectTransform& bar = UiObject("Bar", parent.transform());
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 1};
    // Stretched over the parent with no side insets, and 20 less in height, which makes 10 at the
    // top and 10 at the bottom.
    bar.sizeDelta = {0, -20};
    auto* handler = bar.gameObject().AddComponent<SafeAreaHandler>();
    handler->parentRectTransform = &parent;
    handler->ApplySafeArea();
    // The parent is 1170 wide for 2340 pixels, so the 90 on the left become 45 and the 60 on the
    // right become 30.
    EXPECT_FLOAT_EQ(UIExtensions::GetLeft(bar), 45);  // half the pixels: the parent is half the screen wide
    EXPECT_FLOAT_EQ(UIExtensions::GetRight(bar), 30);
    EXPECT_FLOAT_EQ(UIExtensions::GetTop(bar), 10) << "vertical insets stay";
    EXPECT_FLOAT_EQ(UIExtensions::GetBottom(bar), 10);
    // The handler remembers the area it has applied.
    EXPECT_TRUE(handler->lastSafeArea == UiScreen::SafeArea());
}

TEST_F(UiKit, RandomContentsSwitchEachObjectOnAnEvenChance) {
    auto* contents = GameObject::Create("Scenery")->AddComponent<RandomizeContents>();
    std::vector<GameObject*> objects;
    for (int i = 0; i < 200; ++i) {
        objects.push_back(GameObject::Create("Bush"));
        contents->objectsToRandomize.emplace_back(objects.back());
    }
    // A fixed seed makes the draws the same in each run, so the limits below cannot fail by chance
    // now and then.
    Random::InitState(7);
    std::vector<int> onCount(objects.size(), 0);
    int total = 0;
    const int rounds = 20;
    for (int r = 0; r < rounds; ++r) {
        contents->Randomize();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Adds 1 for an object that is on and 0 for one that is off.
            onCount[i] += objects[i]->ActiveSelf();
            total += objects[i]->ActiveSelf();
        }
    }
    // 4000 fair draws: 2000 on, give or take about 32 for one standard deviation.
    EXPECT_NEAR(total, 2000, 130);
    // If one draw switched all objects together, their counts would be equal, and the least could
    // not be under 10 while the most is over 10.
    const auto [least, most] = std::minmax_element(onCount.begin(), onCount.end());
    EXPECT_LT(*least, rounds / 2) << "every object draws its own chance";
    EXPECT_GT(*most, rounds / 2);
}

// ---- button column ----

TEST_F(UiKit, ButtonColumnStepsLeftAndSlidesInOneAfterAnotherWhilePaused) {
    RectTransform& column = UiObject("Buttons", canvas->transform(), {1600, 500});
    GameObject* hidden = nullptr;
    std::vector<RectTransform*> buttons;
    for (int i = 0; i < 4; ++i) {
        RectTransform& b = UiObject("Btn", column.transform(), {400, 90});
        // The second button is hidden and left out of the list, so an index into the list is also
        // the row the button should take.
        if (i == 1) {
            hidden = &b.gameObject();
            hidden->SetActive(false);
        } else {
            buttons.push_back(&b);
        }
    }
    auto* layout = column.gameObject().AddComponent<Common::MyBtnLayout>();
    // Set before the layout so that the slide starts in stopped time; the frames below must move
    // the buttons all the same.
    Time::SetTimeScale(0);  // the pause and fail dialogs lay out a stopped game
    layout->LayoutChildren();
    // Three rows of 90 with gaps of 15 in 500: 100 above the first row.
    const float ys[] = {-145, -250, -355};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Each button starts 700 to the right of its final place: 744, 689 and 634 for resting
        // places at 44, -11 and -66.
        EXPECT_FLOAT_EQ(buttons[i]->anchoredPosition.x, 744 - 55.0f * i) << "starts off to the right, row " << i;
        EXPECT_FLOAT_EQ(buttons[i]->anchoredPosition.y, ys[i]) << i;
    }
    Frames(12);  // 0.2 s: the first is in, the second half-way, the third has not left
    EXPECT_NEAR(buttons[0]->anchoredPosition.x, 44, 1e-3f);
    EXPECT_GT(buttons[1]->anchoredPosition.x, 689 - 700);
    EXPECT_LT(buttons[1]->anchoredPosition.x, 689);
    EXPECT_FLOAT_EQ(buttons[2]->anchoredPosition.x, 634);
    // After 24 frames, 0.4 s in all, the last button has arrived as well.
    Frames(12);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_NEAR(buttons[i]->anchoredPosition.x, 44 - 55.0f * i, 1e-3f) << "ends 55 further left per row";
    EXPECT_EQ(RectTransform::Of(*hidden)->anchoredPosition, Vector2(0, 0)) << "hidden buttons stay out of it";
    // The time scale is set through a static call and not on an object of this test, so it is put
    // back to normal here.
    Time::SetTimeScale(1);
}

}  // namespace
