// The dialog host as the game ships it: every dialog template loads, lays
// out inside the screen on a phone and a desktop window, and the
// two-button dialog and the text toast work when driven by name.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "support/TestSession.h"
#include "ui/BasicDialog.h"
#include "ui/DialogMgr.h"
#include "ui/PfRes.h"
#include "ui/ToastMgr.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

struct ScreenSize {
    const char* label;
    int width, height;
};
// Landscape phones (16:9 and a tall 19.5:9) and desktop windows (16:9, 4:3).
const ScreenSize kScreens[] = {
    {"1920x1080", 1920, 1080}, {"1280x720", 1280, 720}, {"2340x1080", 2340, 1080}, {"1024x768", 1024, 768}};

// Works on the shipped templates. MakeHost puts the dialog host into the world, and from then on
// the tests reach its parts through the static instances of DialogMgr, PfRes and ToastMgr, so it
// has to be called before any of those is used.
class DialogTemplates : public ::testing::Test {
protected:
    /// The shipped host; null (with a failure) when it does not load.
    GameObject* MakeHost() {
        // A failed load is reported with EXPECT because the ASSERT macros return without a value
        // and cannot be used in a function that returns one. Callers therefore check the result
        // for null themselves.
        std::string error;
        auto host = assets->Load<engine::Template>("templates/ui/DialogHost", error);
        EXPECT_TRUE(host) << error;
        return host ? world.Instantiate(*host) : nullptr;
    }
    // The frame count assumes 60 frames a second, which must agree with HeadlessFrameSeconds. A
    // time of 0 gives no frames at all.
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i)
            world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    // Takes the smallest and largest coordinates over all four corners, so the box is right
    // whatever order the corners come in and even for a rotated rectangle.
    static engine::Rect ScreenBox(RectTransform& rt) {
        engine::Vector3 c[4];
        rt.GetWorldCorners(c);
        // Both ends start at a real corner. Starting from zero would stretch each box to the
        // screen's origin and hide a rectangle that lies off the other side.
        Vector2 lo = c[0], hi = c[0];
        for (const auto& v : c) {
            lo = Vector2::Min(lo, v);
            hi = Vector2::Max(hi, v);
        }
        return engine::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    }
    /// Every shown rectangle below `root` lies on the screen, and every text fits its rectangle.
    void ExpectInsideScreen(GameObject& root, const std::string& what) {
        std::vector<RectTransform*> rects;
        root.GetComponentsInChildren(rects);
        const float w = static_cast<float>(engine::UiScreen::Width()),
                    h = static_cast<float>(engine::UiScreen::Height());
        // Text height depends on the font, so the overflow check is made only when the default
        // font is not the built-in one. The size and position checks run either way.
        const bool font = !engine::Font::Default()->IsBuiltin();
        // A slider's fill shrinks with its value: an empty bar's fill has no width.
        std::vector<engine::Slider*> sliders;
        root.GetComponentsInChildren(sliders);
        // Tells whether a rectangle is the fill of one of the sliders found above. Such a fill is
        // excused from having a size, but it must still lie on the screen.
        auto isFill = [&](const RectTransform* rt) {
            for (const engine::Slider* s : sliders)
                if (s->fillRect.Get() == rt) return true;
            return false;
        };
        for (RectTransform* rt : rects) {
            const engine::Rect box = ScreenBox(*rt);
            const std::string name = what + "/" + rt->gameObject().Name();
            if (!isFill(rt)) {
                // A copy still at scale 0 has an empty box and fails here, so callers let the
                // pop-in finish before they ask for this check.
                EXPECT_GT(box.width, 0.5f) << name << " has no width";
                EXPECT_GT(box.height, 0.5f) << name << " has no height";
            }
            // Half a pixel of slack on each side allows for rounding when the canvas is scaled to
            // the screen.
            EXPECT_GE(box.xMin(), -0.5f) << name;
            EXPECT_GE(box.yMin(), -0.5f) << name;
            EXPECT_LE(box.xMax(), w + 0.5f) << name;
            EXPECT_LE(box.yMax(), h + 0.5f) << name;
            auto* text = rt->gameObject().GetComponent<engine::Text>();
            if (!font || !text || text->text.empty()) continue;
            // Compares with the rectangle's own height, not with the box on the screen, so the
            // scale of the canvas does not enter into it.
            EXPECT_LE(text->PreferredHeight(), rt->rect().height + 0.5f)
                << name << " \"" << text->text << "\" overflows";
        }
    }

    app::GameSession session{test_support::TestSession{}};
    engine::World& world = session.World();
    engine::AssetDatabase* assets = session.Assets();
};

// Opens every listed template on each of the four screens, one at a time: show it, let it settle,
// measure it, remove it. With 15 templates that makes 60 dialogs in one world.
TEST_F(DialogTemplates, EveryRegistryTemplateLoadsAndFitsTheScreen) {
    GameObject* host = MakeHost();
    ASSERT_NE(host, nullptr);
    Common::PfRes* res = Common::PfRes::Instance;
    Common::DialogMgr* dialogs = Common::DialogMgr::instance;
    ASSERT_TRUE(res && dialogs);
    // Pairs each field with its name so that a failure says which template is meant. A template
    // field added to PfRes is checked only after it gets a row here.
    const std::pair<const char*, const engine::AssetRef<engine::Template>*> registry[] = {
        {"pf_Setting", &res->pf_Setting},
        {"pf_BasicDialog", &res->pf_BasicDialog},
        {"pf_EndlessChallengeUiHandler", &res->pf_EndlessChallengeUiHandler},
        {"pf_PauseDialog", &res->pf_PauseDialog},
        {"pf_FailDialog", &res->pf_FailDialog},
        {"pf_EventFinishDialog", &res->pf_EventFinishDialog},
        {"pf_SecretKeyDialog", &res->pf_SecretKeyDialog},
        {"pf_TutorialDialog", &res->pf_TutorialDialog},
        {"pf_ReviveDialog1", &res->pf_ReviveDialog1},
        {"pf_ReviveDialog2", &res->pf_ReviveDialog2},
        {"pf_LoginRetryDialog", &res->pf_LoginRetryDialog},
        {"pf_CoinAnimDialog", &res->pf_CoinAnimDialog},
        {"pf_GemAnimDialog", &res->pf_GemAnimDialog},
        {"pf_BetaDialog", &res->pf_BetaDialog},
        {"pf_DebugCanvas", &res->pf_DebugCanvas},
    };
    for (const ScreenSize& screen : kScreens) {
        // The size is set before the copies are made, so each is laid out for this screen from its
        // first frame.
        engine::UiScreen::SetSize(screen.width, screen.height);
        for (const auto& [field, ref] : registry) {
            const std::string what = std::string(screen.label) + " " + field;
            ASSERT_NE(ref->Get(), nullptr) << what << " is not set";
            GameObject* copy = dialogs->ShowDialog(ref->Get());
            ASSERT_NE(copy, nullptr) << what;
            // The pointer would dangle if the dialog closed itself during the wait, so its
            // survival is asked of this reference before the copy is used again.
            engine::Ref<GameObject> alive(copy);
            Seconds(0.5);  // past any pop-in
            // The event finish dialog goes home at once when no event race is on (its own
            // layout is checked with an event running, in the event screens' tests).
            if (std::string(field) == "pf_EventFinishDialog") {
                // A dialog that is already gone can be neither measured nor destroyed, so the
                // round ends here.
                EXPECT_FALSE(alive) << what << " stayed without an event race";
                continue;
            }
            ASSERT_TRUE(alive) << what << " closed itself";
            ExpectInsideScreen(*copy, what);
            // The frame after the request lets the copy go before the next dialog opens, so that
            // leftovers do not pile up under the host.
            world.Destroy(copy);
            world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
        }
    }
}

// Presses the buttons by object name, as a player would by touch, over four cases on two screen
// sizes. The pop-in has to end before a press can land, and each dialog must be gone before the
// next opens, since its buttons carry the same names.
TEST_F(DialogTemplates, TwoButtonDialogRunsTheButtonsCallbackAndCloses) {
    struct Case {
        const char* press;
        bool withActions;
        int leftRuns, rightRuns;
    };
    const Case cases[] = {
        {"Btn_Left", true, 1, 0},
        {"Btn_Right", true, 0, 1},
        {"Btn_Left", false, 0, 0},
        {"Btn_Right", false, 0, 0},
    };
    ASSERT_NE(MakeHost(), nullptr);
    for (const ScreenSize& screen : {kScreens[0], kScreens[1]}) {
        engine::UiScreen::SetSize(screen.width, screen.height);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(screen.label) + " " + c.press + (c.withActions ? " with actions" : " bare"));
            GameObject* copy = Common::DialogMgr::instance->ShowDialog(Common::PfRes::Instance->pf_BasicDialog.Get());
            ASSERT_NE(copy, nullptr);
            auto* dialog = copy->GetComponent<Common::BasicDialog>();
            ASSERT_NE(dialog, nullptr);
            dialog->SetupWindowUI("购买确认", "花费 10 钻石兑换 1000 金币？", "取消", "兑换");
            // Both callbacks write to these locals, so the dialog must not outlive this round of
            // the loop.
            int left = 0, right = 0;
            if (c.withActions) dialog->SetupActions([&] { ++left; }, [&] { ++right; });
            engine::Ref<GameObject> alive(copy);
            EXPECT_FALSE(engine::UiAutomation::IsClickable(c.press)) << "still popping in from scale 0";
            // 21 frames are enough for the pop-in to end and the buttons to take clicks.
            Seconds(0.35);
            EXPECT_EQ(dialog->m_lbTitle->text, "购买确认");
            EXPECT_EQ(dialog->m_lbBtnLeft->text, "取消");
            EXPECT_EQ(dialog->m_lbBtnRight->text, "兑换");
            // A missed click stops the test here, because the dialog would stay open and the next
            // case would find two buttons with the same name.
            ASSERT_TRUE(engine::UiAutomation::Click(c.press));
            world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
            EXPECT_EQ(left, c.leftRuns);
            EXPECT_EQ(right, c.rightRuns);
            EXPECT_FALSE(alive) << "the dialog closes itself";
        }
    }
}

TEST_F(DialogTemplates, ANewTextToastReplacesTheRunningOne) {
    ASSERT_NE(MakeHost(), nullptr);
    Common::ToastMgr* toasts = Common::ToastMgr::instance;
    ASSERT_NE(toasts, nullptr);
    // One panel serves all text toasts, so this reference stays good through both screens.
    RectTransform& panel = *toasts->m_BgTransform;
    EXPECT_FALSE(panel.gameObject().ActiveSelf()) << "hidden until the first toast";

    // The second screen reuses the toast host of the first. That works because a finished toast
    // leaves the panel hidden and `bAniming` false, which the end of each round checks.
    for (const ScreenSize& screen : {kScreens[0], kScreens[1]}) {
        SCOPED_TRACE(screen.label);
        engine::UiScreen::SetSize(screen.width, screen.height);
        toasts->Tip("金币不足");
        Seconds(0.3);
        toasts->Tip("兑换成功！");
        EXPECT_EQ(toasts->m_LbMsg->text, "兑换成功！");
        struct Sample {
            double at;  // seconds after the second toast
            bool shown;
            float scale, y;
        };
        // The sample at 0.0 runs no frame and so reads the pose the call itself sets. The one at
        // 0.85 lies past about 0.8, where the first toast, begun 0.3 s earlier, would have hidden
        // the panel.
        const Sample samples[] = {{0.0, true, 0, -300},
                                  {0.5, true, 1, -220},
                                  {0.85, true, 1, -220},
                                  {1.05, true, 1, -220},
                                  {1.15, false, 1, -220}};
        double now = 0;
        for (const Sample& s : samples) {
            Seconds(s.at - now);
            now = s.at;
            EXPECT_EQ(panel.gameObject().ActiveSelf(), s.shown) << s.at;
            EXPECT_NEAR(panel.transform().LocalScale().x, s.scale, 1e-3f) << s.at;
            EXPECT_NEAR(panel.anchoredPosition.y, s.y, 1e-3f) << s.at;
            // At scale 0 the panel has no width and would fail the size check, so it is measured
            // only when shown at full scale.
            if (s.shown && s.scale == 1) ExpectInsideScreen(panel.gameObject(), "toast");
        }
        EXPECT_FALSE(toasts->bAniming);
    }
}

TEST_F(DialogTemplates, CoinToastTemplateShowsItsCount) {
    ASSERT_NE(MakeHost(), nullptr);
    GameObject* toast = Common::ToastMgr::instance->ToastCoinOrGem(Common::AwardType::Coin, 500);
    ASSERT_NE(toast, nullptr);
    engine::Ref<GameObject> alive(toast);
    EXPECT_EQ(toast->transform().Find("txt")->gameObject().GetComponent<engine::Text>()->text, "+500");
    Seconds(0.5);
    ExpectInsideScreen(*toast, "coin toast");
    // Together with the 0.5 s above this makes 1.2 s, by which time the toast must have removed
    // itself.
    Seconds(0.7);
    EXPECT_FALSE(alive);
}

TEST_F(DialogTemplates, DemoSceneOpensADialogAndAToastOnItsFirstFrame) {
    // The scene is read from the resource folder, so the source has to be set before the scene is
    // asked for. MakeHost is not called here: the scene brings its own host.
    world.Scenes().SetSource(std::make_unique<engine::JsonSceneSource>(SIDESTUNT_RESOURCE_DIR));
    ASSERT_TRUE(world.Scenes().LoadScene("DialogDemo"));
    world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    ASSERT_NE(Common::DialogMgr::instance, nullptr);
    ASSERT_NE(Common::ToastMgr::instance, nullptr);
    // Exactly one child means that one dialog opened and that the toast is not placed among the
    // dialogs.
    EXPECT_EQ(Common::DialogMgr::instance->transform().ChildCount(), 1);
    auto* dialog = Common::DialogMgr::instance->GetComponentInChildren<Common::BasicDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->m_lbTitle->text.empty());
    EXPECT_TRUE(Common::ToastMgr::instance->bAniming);
    // The dialog is there from the first frame, but its buttons take clicks only after it has
    // popped in.
    Seconds(0.5);
    EXPECT_TRUE(engine::UiAutomation::IsClickable("Btn_Right"));
}

}  // namespace
