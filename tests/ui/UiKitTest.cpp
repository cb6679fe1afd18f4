// The small UI pieces of the menus: back stack, scroll centring, the
// aspect-ratio rescale, text skins, image helpers, the information dialog
// and the logo fade, on the headless clock.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiClasses.h"
#include "engine/ui/UiScreen.h"
#include "ui/BackStack.h"
#include "ui/BackStackNavigator.h"
#include "ui/DialogClasses.h"
#include "ui/FadeOut.h"
#include "ui/FlexibleUIText.h"
#include "ui/InfoDialogUI.h"
#include "ui/ScaleBasedOnAspectRatio.h"
#include "ui/ScrollRectFocus.h"
#include "ui/UIExtensions.h"
#include "ui/UIHelper.h"

namespace {

using namespace engine;

class UiKit : public ::testing::Test {
public:
    static RectTransform& UiObject(const char* name, Transform& parent, Vector2 size = {100, 100}) {
        GameObject* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        go->transform().SetParent(&parent, false);
        rt->sizeDelta = size;
        return *rt;
    }

protected:
    UiKit() {
        UiClasses::Register();
        Common::DialogClasses::Register();
        UiScreen::Reset();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    ~UiKit() override { UiScreen::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(FrameLoop::HeadlessFrameSeconds);
    }

    World world;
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
        raised = 0;
        stack->Clear();
        std::vector<Ref<GameObject>> panels;
        for (Panel p : c.stack) {
            GameObject* go = GameObject::Create("Panel");
            stack->AddToBackStack(go);
            panels.emplace_back(go);
            if (p == Panel::Closed) go->SetActive(false);
            if (p == Panel::Destroyed) world.DestroyImmediate(go);
        }
        EXPECT_EQ(stack->GoBackOneStepIfStacksExist(), c.closes >= 0);
        EXPECT_EQ(raised, c.closes >= 0 ? 1 : 0);
        EXPECT_EQ(stack->Count(), c.left);
        for (std::size_t i = 0; i < panels.size(); ++i) {
            if (!panels[i]) continue;
            const bool wasOpen = c.stack[i] == Panel::Open;
            EXPECT_EQ(panels[i]->ActiveSelf(), wasOpen && static_cast<int>(i) != c.closes) << "panel " << i;
        }
    }
}

TEST_F(UiKit, BackButtonWaitsOutALevelButTheNavigatorStepsAnywhere) {
    auto* stack = GameObject::Create("BackStack")->AddComponent<BackStack>();
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    auto* navigator = GameObject::Create("Back")->AddComponent<BackStackNavigator>();
    struct Case {
        bool mainMenuOpen, garageOpen;
        bool viaNavigator;
        bool closes;
    };
    const Case cases[] = {
        {false, false, false, false},  // in a level
        {true, false, false, true},    {false, true, false, true},
        {false, false, true, true},  // in a level, through the navigator
    };
    for (const Case& c : cases) {
        GameObject* panel = GameObject::Create("Panel");
        stack->Clear();
        stack->AddToBackStack(panel);
        game->IsMainMenuOpen = c.mainMenuOpen;
        game->IsGarageOpen = c.garageOpen;
        if (c.viaNavigator)
            navigator->GoBackOneStepOnBackStack();
        else
            stack->OnBackButton();
        EXPECT_EQ(panel->ActiveSelf(), !c.closes) << c.mainMenuOpen << c.garageOpen << c.viaNavigator;
    }
}

// ---- scroll centring ----

/// A 400 x 100 view onto a content strip hanging from its left edge, with one 100-wide item.
struct ScrollRig {
    ScrollRect* scroll;
    RectTransform* content;
    RectTransform* item;
};

ScrollRig MakeScroll(Transform& parent, float contentWidth, float itemCentre) {
    RectTransform& view = UiKit::UiObject("View", parent, {400, 100});
    auto* scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = false;
    scroll->vertical = false;
    RectTransform& content = UiKit::UiObject("Content", view.transform(), {contentWidth, 100});
    content.anchorMin = content.anchorMax = {0, 0.5f};
    content.pivot = {0, 0.5f};
    scroll->content = &content;
    RectTransform& item = UiKit::UiObject("Item", content.transform(), {100, 100});
    item.anchorMin = item.anchorMax = {0, 0.5f};
    item.anchoredPosition = {itemCentre, 0};
    return {scroll, &content, &item};
}

TEST_F(UiKit, CentringATargetMovesTheListAndClampsAtBothEnds) {
    struct Case {
        float contentWidth, start, itemCentre, expected;
    };
    // With 800 of 1200 hidden, an item centred at x sits mid-view at (x - 200) / 800.
    const Case cases[] = {
        {1200, 0.5f, 600, 0.5f},  // already centred: unchanged
        {1200, 0.0f, 600, 0.5f},  {1200, 0.2f, 400, 0.25f},
        {1200, 0.3f, 100, 0.0f},  // near the left end
        {1200, 0.3f, 1150, 1.0f}, // near the right end
        {400, 0.0f, 350, 0.0f},   // nothing hidden: the list cannot move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.contentWidth << " " << c.start << " " << c.itemCentre);
        ScrollRig rig = MakeScroll(canvas->transform(), c.contentWidth, c.itemCentre);
        rig.scroll->SetHorizontalNormalizedPosition(c.start);
        UIExtensions::ScrollToCenter(*rig.scroll, *rig.item, 0);
        EXPECT_NEAR(rig.scroll->HorizontalNormalizedPosition(), c.expected, 1e-4f);
        world.DestroyImmediate(&rig.scroll->gameObject());
    }
}

TEST_F(UiKit, EdgeOffsetsReadBackWhatWasSet) {
    RectTransform& rt = UiObject("Bar", canvas->transform());
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    UIExtensions::SetLeft(rt, 10);
    UIExtensions::SetRight(rt, 20);
    UIExtensions::SetTop(rt, 30);
    UIExtensions::SetBottom(rt, 40);
    EXPECT_FLOAT_EQ(UIExtensions::GetLeft(rt), 10);
    EXPECT_FLOAT_EQ(UIExtensions::GetRight(rt), 20);
    EXPECT_FLOAT_EQ(UIExtensions::GetTop(rt), 30);
    EXPECT_FLOAT_EQ(UIExtensions::GetBottom(rt), 40);
    EXPECT_FLOAT_EQ(rt.rect().width, 1280 - 30);
    EXPECT_FLOAT_EQ(rt.rect().height, 720 - 70);
}

TEST_F(UiKit, SmoothCentringEndsExactlyOnTheGoalWhenItsTimeIsUp) {
    ScrollRig rig = MakeScroll(canvas->transform(), 1200, 1000);  // goal (1000 - 200) / 800 = 1
    auto* focus = rig.scroll->gameObject().AddComponent<ScrollRectFocus>();
    focus->_scrollRectComponent = rig.scroll;
    focus->MoveToTargetRectTransform(rig.item);
    float last = rig.scroll->HorizontalNormalizedPosition();
    int frames = 0;
    while (focus->isScrolling && frames < 100) {
        Frames(1);
        ++frames;
        const float now = rig.scroll->HorizontalNormalizedPosition();
        EXPECT_GE(now, last) << "frame " << frames;
        last = now;
    }
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16) << "0.25 s at 60 frames a second";
    EXPECT_FLOAT_EQ(focus->lerpTime, 0.25f);
    EXPECT_FLOAT_EQ(last, 1.0f);
}

// ---- aspect-ratio scale ----

TEST_F(UiKit, WideScreensScaleUpBetweenTheirAspectBounds) {
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {1024, 768, 1.0f}, {1400, 1000, 1.0f}, {1920, 1080, 1.2459f}, {2340, 1080, 1.5f}, {2560, 1080, 1.5f}};
    for (const Case& c : cases) {
        UiScreen::SetSize(c.width, c.height);
        GameObject* go = GameObject::Create("Scaled");
        go->SetActive(false);
        RectTransform& target = UiObject("Target", canvas->transform());
        target.transform().SetLocalScale({2, 2, 1});
        auto* scaler = go->AddComponent<ScaleBasedOnAspectRatio>();
        scaler->rectTransformToScale = &target;
        go->SetActive(true);
        Frames(1);
        EXPECT_NEAR(target.transform().LocalScale().x, 2 * c.scale, 2e-3f) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(target.transform().LocalScale().z, c.scale) << "the whole scale is multiplied";
        target.transform().SetLocalScale({7, 7, 7});
        Frames(1);
        EXPECT_FLOAT_EQ(target.transform().LocalScale().x, 7) << "it scales once only";
    }
}

// ---- text skins ----

TEST_F(UiKit, TextSkinsApplyByTypeAndLeaveUnskinnedTypesAlone) {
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
        go->SetActive(false);
        auto* text = go->AddComponent<Text>();
        text->color = Color::white();
        auto* shadow = go->AddComponent<Shadow>();
        auto* skin = go->AddComponent<FlexibleUIText>();
        skin->flexibleUiData.Set(skins);
        skin->textType = c.type;
        go->SetActive(true);
        EXPECT_EQ(text->color == title->fontColor, c.skinned);
        EXPECT_EQ(text->fontStyle, c.skinned ? FontStyle::Bold : FontStyle::Normal);
        EXPECT_EQ(shadow->effectDistance == Vector2(2, -2), c.skinned);
        EXPECT_TRUE(shadow->Enabled());
    }
}

// ---- image helper ----

TEST_F(UiKit, ImageColourByIndexIgnoresIndicesOutsideTheList) {
    RectTransform& rt = UiObject("Icon", canvas->transform());
    auto* image = rt.gameObject().AddComponent<Image>();
    auto* helper = rt.gameObject().AddComponent<UIHelper>();
    helper->Colors = {Color::red(), Color::green()};
    struct Case {
        int index;
        Color expected;
    };
    image->color = Color::white();
    for (const Case& c : {Case{1, Color::green()}, Case{2, Color::green()}, Case{-1, Color::green()},
                          Case{0, Color::red()}}) {
        helper->SetImageColorIndex(c.index);
        EXPECT_TRUE(image->color == c.expected) << c.index;
    }
    rt.transform().SetLocalScale({2, 2, 1});
    helper->SetScale(1.5f);
    EXPECT_EQ(rt.transform().LocalScale(), Vector3(3, 3, 1.5f)) << "relative to the scale when first used";
    helper->SetScale(1);
    EXPECT_EQ(rt.transform().LocalScale(), Vector3(2, 2, 1));
}

// ---- information dialog ----

TEST_F(UiKit, InfoDialogRunsItsCallbackAndClosesWhenAskedTo) {
    for (bool destroy : {true, false}) {
        GameObject* go = GameObject::Create("InfoDialog");
        auto* dialog = go->AddComponent<InfoDialogUI>();
        auto* topic = UiObject("Topic", go->transform()).gameObject().AddComponent<Text>();
        dialog->TopicText = topic;
        dialog->ShouldDestroyDialogOnButtonClick = destroy;
        int runs = 0;
        dialog->SetInfoDialog("提示", "网络不可用", [&] { ++runs; });
        EXPECT_EQ(topic->text, "提示");
        Ref<GameObject> alive(go);
        dialog->OnInfoButtonClicked();
        Frames(1);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(static_cast<bool>(alive), !destroy);
    }
}

// ---- logo fade ----

TEST_F(UiKit, LogoHoldsThenFadesOutAndFromBlackFadesSlower) {
    struct Case {
        bool fromBlack;
        double opaqueUntil;   // still fully opaque
        double visibleAt;     // still shown, partly faded
        double goneBy;        // switched off
    };
    // Fade: 0.01 per sixtieth -> 1.67 s after a 0.5 s hold; from black 0.005 -> 3.33 s at once.
    const Case cases[] = {{false, 0.45, 2.1, 2.25}, {true, 0.0, 3.25, 3.4}};
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Logo");
        go->SetActive(false);
        auto* image = go->AddComponent<Image>();
        auto* fade = go->AddComponent<FadeOut>();
        fade->BGImg = image;
        go->SetActive(true);
        Frames(1);  // it runs
        if (c.fromBlack) fade->SetFadeFromBlack();
        double now = c.fromBlack ? 0 : 1.0 / 60;
        auto until = [&](double t) {
            Frames(static_cast<int>((t - now) * 60 + 0.5));
            now = t;
        };
        if (!c.fromBlack) {
            until(c.opaqueUntil);
            EXPECT_FLOAT_EQ(image->color.a, 1);
        }
        until(c.visibleAt);
        EXPECT_TRUE(go->ActiveSelf()) << c.fromBlack;
        EXPECT_GT(image->color.a, 0) << c.fromBlack;
        EXPECT_LT(image->color.a, 0.1f) << c.fromBlack;
        until(c.goneBy);
        EXPECT_FALSE(go->ActiveSelf()) << c.fromBlack;
        EXPECT_FLOAT_EQ(fade->rate, fade->rateToFade);
    }
}

}  // namespace
