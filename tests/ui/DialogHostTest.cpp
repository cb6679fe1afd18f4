// The dialog host, the toasts and the small dialogs of the publisher layer,
// driven on the headless clock.
#include <gtest/gtest.h>
#include <memory>

#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "support/TestSession.h"
#include "ui/AutoRotate.h"
#include "ui/BasicDialog.h"
#include "ui/CoinsAnimDialog.h"
#include "ui/DialogMgr.h"
#include "ui/PfRes.h"
#include "ui/ToastMgr.h"

namespace {

using namespace engine;

// Gives each test its own session and world, holding one canvas and a child object that carries
// the DialogMgr. Tests hang toasts, dialogs or icons under that host and move time forward by
// ticking the world, so every expected moment is a number of frames.
class DialogHostTest : public ::testing::Test {
protected:
    DialogHostTest() {
        // A fixed seed makes whatever is drawn from Random, such as the scatter of the flying
        // icons, repeat from run to run.
        Random::InitState(7);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        host = &UiObject("Dialogs", canvas->transform());
        mgr = host->gameObject().AddComponent<Common::DialogMgr>();
    }

    // Makes an active object with a RectTransform under the given parent. Sibling order follows
    // the order of these calls, which matters wherever a test picks a child by index.
    static RectTransform& UiObject(const char* name, Transform& parent, Vector2 size = {100, 100}) {
        GameObject* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        go->transform().SetParent(&parent, false);
        rt->sizeDelta = size;
        return *rt;
    }

    /// A template root asleep in the template scene, with UI children of the given names.
    std::shared_ptr<Template> MakeTemplate(const char* name, std::initializer_list<const char*> children = {}) {
        GameObject* root = world.CreateDormant(name, world.TemplateScene(), nullptr, true);
        auto* rt = root->AddComponent<RectTransform>();
        rt->sizeDelta = {0, 0};
        // Anchors from 0 to 1 together with a zero sizeDelta make a copy take the full size of
        // whatever parent it is placed under.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        for (const char* c : children) {
            GameObject* child = world.CreateDormant(c, world.TemplateScene(), &root->transform(), true);
            child->AddComponent<RectTransform>();
        }
        // ShowDialog is handed the raw pointer, so the test has to hold this shared pointer for as
        // long as it asks for copies.
        return std::make_shared<Template>(root);
    }

    // Runs whole frames of 1/60 s. Adding 0.5 rounds to the nearest frame, so a product just under
    // a whole number loses none: 0.35 s gives 21 frames and 0.07 s gives 4.
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) world.Tick(1.0 / 60);
    }

    // Must stay above `world`, which is bound to it: members are initialised in the order they are
    // declared, and both exist before the constructor body creates objects.
    app::GameSession session{test_support::TestSession{.assets = false}};
    World& world = session.World();
    RectTransform* host = nullptr;
    Common::DialogMgr* mgr = nullptr;
};

TEST_F(DialogHostTest, EachRequestMakesOneMoreCopyOnTop) {
    auto pause = MakeTemplate("PauseDialog");
    GameObject* first = mgr->ShowDialog(pause.get());
    GameObject* second = mgr->ShowDialog(pause.get());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(host->transform().ChildCount(), 2);
    // The last child of the host is the one in front, so index 1 has to be the second copy.
    EXPECT_EQ(host->transform().GetChild(1), &second->transform()) << "the later one on top";
    EXPECT_TRUE(second->ActiveInHierarchy());
    EXPECT_EQ(mgr->ShowDialog(nullptr), nullptr);
    EXPECT_EQ(Common::DialogMgr::instance, mgr);
}

TEST_F(DialogHostTest, ANewTipReplacesTheRunningOneAndPlaysInFull) {
    RectTransform& panel = UiObject("Toast", host->transform());
    auto* label = UiObject("Msg", panel.transform()).gameObject().AddComponent<Text>();
    // Fields first, as a scene sets them, then the host wakes.
    GameObject* holder = GameObject::Create("Toasts");
    // The component is added to an inactive object so that its waking code first runs when both
    // fields are set.
    holder->SetActive(false);
    auto* toasts = holder->AddComponent<Common::ToastMgr>();
    toasts->m_BgTransform = &panel;
    toasts->m_LbMsg = label;
    holder->SetActive(true);
    // The panel was made active, so it is the waking toast host that hides it.
    EXPECT_FALSE(panel.gameObject().ActiveSelf());

    toasts->Tip("one");
    Seconds(0.3);
    toasts->Tip("two");
    EXPECT_EQ(label->text, "two");
    // No frame has run since the second tip, so the call itself must put the panel back to its
    // start: scale 0 and y at -300, from where it rises to -220.
    EXPECT_EQ(panel.transform().LocalScale(), Vector3(0, 0, 1));
    EXPECT_EQ(panel.anchoredPosition, Vector2(0, -300));
    struct Sample {
        double at;  // seconds after the second tip
        bool shown;
        float scale, y;
    };
    // A toast ends about 1.1 s after its own start. The first began 0.3 s earlier, so it would
    // hide the panel near 0.8 here; still being shown at 0.85 proves that its animation was
    // dropped.
    const Sample samples[] = {
        {0.5, true, 1, -220},
        {0.85, true, 1, -220},  // past where the first would have ended
        {1.05, true, 1, -220},
        {1.15, false, 1, -220},
    };
    double now = 0;
    for (const Sample& s : samples) {
        // Sample times count from the second tip, so just the difference is run: 30, 21, 12 and 6
        // frames, which add up to 1.15 s.
        Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(panel.gameObject().ActiveSelf(), s.shown) << s.at;
        EXPECT_NEAR(panel.transform().LocalScale().x, s.scale, 1e-3f) << s.at;
        EXPECT_NEAR(panel.anchoredPosition.y, s.y, 1e-3f) << s.at;
    }
    EXPECT_FALSE(toasts->bAniming);
}

TEST_F(DialogHostTest, CoinAndGemToastsRunSideBySideAndRemoveThemselves) {
    auto* toasts = host->gameObject().AddComponent<Common::ToastMgr>();
    auto coin = std::make_shared<Sprite>();
    auto gem = std::make_shared<Sprite>();
    toasts->m_SpCoin.Set(coin);
    toasts->m_SpGem.Set(gem);
    auto toastTemplate = MakeTemplate("CoinOrGemToast", {"txt", "coinOrGem"});
    GameObject* root = toastTemplate->Root();
    root->transform().Find("txt")->gameObject().AddComponent<Text>();
    root->transform().Find("coinOrGem")->gameObject().AddComponent<Image>();
    // Copies start from the template's scale, so each toast begins invisible.
    root->transform().SetLocalScale({0, 0, 1});
    toasts->pf_CoinOrGemToast.Set(toastTemplate);

    GameObject* a = toasts->ToastCoinOrGem(Common::AwardType::Coin, 500);
    GameObject* b = toasts->ToastCoinOrGem(Common::AwardType::Gem, 5);
    ASSERT_TRUE(a && b);
    // These references turn false once their objects are destroyed, which the raw pointers cannot
    // show.
    Ref<GameObject> ra(a), rb(b);
    EXPECT_EQ(a->transform().Find("txt")->gameObject().GetComponent<Text>()->text, "+500");
    EXPECT_EQ(b->transform().Find("txt")->gameObject().GetComponent<Text>()->text, "+5");
    EXPECT_EQ(a->transform().Find("coinOrGem")->gameObject().GetComponent<Image>()->sprite.Get(), coin.get());
    EXPECT_EQ(b->transform().Find("coinOrGem")->gameObject().GetComponent<Image>()->sprite.Get(), gem.get());
    Seconds(0.5);
    // Both toasts have reached the same height at the same moment, so starting the second neither
    // stopped nor delayed the first.
    EXPECT_NEAR(RectTransform::Of(*a)->anchoredPosition.y, -81, 1e-3f);
    EXPECT_NEAR(RectTransform::Of(*b)->anchoredPosition.y, -81, 1e-3f);
    Seconds(0.55);
    EXPECT_TRUE(ra && rb);
    Seconds(0.1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
}

TEST_F(DialogHostTest, FlyingIconsLeaveOneAfterAnotherAndTheDialogGoes) {
    auto flight = MakeTemplate("CoinAnimDialog", {"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8", "i9"});
    flight->Root()->AddComponent<Common::CoinsAnimDialog>();
    auto* res = host->gameObject().AddComponent<Common::PfRes>();
    res->pf_CoinAnimDialog.Set(flight);
    // The counter becomes child 0 of the host, which is why the dialog is looked up at index 1
    // below.
    RectTransform& counter = UiObject("CoinCounter", host->transform(), {80, 40});
    counter.anchoredPosition = {400, 300};
    world.Tick(1.0 / 60);

    mgr->ShowCoinAnim({640, 100}, &counter);
    ASSERT_EQ(host->transform().ChildCount(), 2);
    Transform& dialog = *host->transform().GetChild(1);
    Ref<GameObject> alive(&dialog.gameObject());
    RectTransform& last = *RectTransform::Of(dialog.GetChild(9)->gameObject());
    const Vector2 scattered = last.anchoredPosition;
    // The start point is given in screen pixels and the icons are placed from the screen's centre,
    // here (640, 360). So (640, 100) becomes (0, -260), and each axis may scatter by up to 50.
    EXPECT_LE(std::abs(scattered.x - 0), 50.0f);
    EXPECT_LE(std::abs(scattered.y - (100 - 360)), 50.0f);
    // The steps are 21, 3, 36 and 4 frames. The tenth icon is thus seen at 0.35 s and 0.40 s,
    // either side of its 0.36 s wait, and the dialog at 1.0 s and about 1.07 s, either side of its
    // end.
    Seconds(0.35);
    EXPECT_EQ(last.anchoredPosition, scattered) << "the tenth icon waits 0.36 s";
    Seconds(0.05);
    EXPECT_FALSE(last.anchoredPosition == scattered);
    Seconds(0.6);  // 1.0 s
    EXPECT_TRUE(alive);
    EXPECT_FALSE(last.gameObject().ActiveSelf()) << "an icon hides when it arrives";
    Seconds(0.07);
    EXPECT_FALSE(alive) << "gone 1.04 s after the call";
}

TEST_F(DialogHostTest, BasicDialogButtonsRunTheirActionThenClose) {
    struct Case {
        bool withActions;
        bool left;
        int leftRuns, rightRuns;
    };
    const Case cases[] = {{false, true, 0, 0}, {true, true, 1, 0}, {true, false, 0, 1}};
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("BasicDialog");
        auto* d = go->AddComponent<Common::BasicDialog>();
        int left = 0, right = 0;
        // The callbacks hold references to this round's counters, so the dialog has to be gone
        // before the round ends. A row without actions checks that a button with no callback still
        // closes the dialog.
        if (c.withActions) d->SetupActions([&] { ++left; }, [&] { ++right; });
        Ref<GameObject> alive(go);
        if (c.left)
            d->Btn_Left();
        else
            d->Btn_Right();
        world.Tick(1.0 / 60);
        EXPECT_EQ(left, c.leftRuns);
        EXPECT_EQ(right, c.rightRuns);
        EXPECT_FALSE(alive);
    }
}

TEST_F(DialogHostTest, SpinnerTurnsThreeDegreesAFrame) {
    auto* spin = UiObject("Spinner", host->transform()).gameObject().AddComponent<Common::AutoRotate>();
    // 121 frames of 3 degrees make 363, so the expected 3 also shows that the angle wraps at 360.
    for (int i = 0; i < 121; ++i) world.Tick(1.0 / 60);
    EXPECT_NEAR(spin->m_euler.z, 3, 1e-3f);
}

}  // namespace
