// The endless screens as the game ships them, laid out on a phone and a
// desktop window: the menu page's panels leave its start button and the
// board's button clear, the revive offer shows its price beside the gem
// button's label, a mission row says something whether its trick is
// running or done, and a new biome is announced on the banner by its name.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/math/Rect.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "modes/endless/EndlessChallengeDataSO.h"
#include "modes/endless/EndlessChallengeIconSlider.h"
#include "modes/endless/EndlessChallengeManager.h"
#include "modes/endless/EndlessChallengeUI.h"
#include "modes/endless/EndlessChallengeUiHandler.h"
#include "modes/endless/ReviveDialog2.h"
#include "modes/endless/SpecialLevelPartsHandler.h"
#include "modes/endless/challenge.h"
#include "support/TestSession.h"
#include "ui/AnimatedMessage.h"
#include "ui/DialogMgr.h"
#include "ui/GameUI.h"
#include "ui/PfRes.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

struct ScreenSize {
    const char* label;
    int width, height;
};
// Landscape phones (16:9 and a tall 19.5:9) and desktop windows (16:9, 4:3).
const ScreenSize kScreens[] = {
    {"1920x1080", 1920, 1080}, {"1280x720", 1280, 720}, {"2340x1080", 2340, 1080}, {"1024x768", 1024, 768}};

// Each test builds its own session and world, puts up only the objects it needs, and runs frames
// by hand, so a screen is measured only after Frames has let it lay itself out.
class EndlessLayoutTest : public ::testing::Test {
protected:
    // A failed load is recorded with the loader's message but does not stop the test, and the
    // result is then null. Callers have to assert on the pointer before using it.
    GameObject* Instantiate(const char* path) {
        std::string error;
        auto made = session.Assets()->Load<engine::Template>(path, error);
        EXPECT_TRUE(made) << error;
        return made ? world.Instantiate(*made) : nullptr;
    }
    // The search takes in hidden objects but sees only those with a RectTransform, and it returns
    // the first match. A name used twice under the root would therefore hide the second one, so
    // callers pass the narrowest root they can.
    static GameObject* Named(GameObject& root, const std::string& name) {
        std::vector<RectTransform*> rects;
        root.GetComponentsInChildren(rects, true);
        for (RectTransform* rt : rects)
            if (rt->gameObject().Name() == name) return &rt->gameObject();
        ADD_FAILURE() << "no " << name;
        return nullptr;
    }
    // Taking the smallest and largest of the four corners gives an upright box even if the rect is
    // turned or mirrored. The object must have a RectTransform, as the pointer is used unchecked.
    static engine::Rect Box(GameObject& o) {
        engine::Vector3 c[4];
        o.GetComponent<RectTransform>()->GetWorldCorners(c);
        engine::Vector2 lo = c[0], hi = c[0];
        for (const auto& v : c) {
            lo = engine::Vector2::Min(lo, v);
            hi = engine::Vector2::Max(hi, v);
        }
        return engine::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    }
    // Half a unit of shared edge is allowed, so neighbours that touch or meet through rounding do
    // not count as covering each other. With a ending at x 100 and b starting at 99.6, the test
    // 99.6 < 99.5 fails and there is no overlap; b starting at 99 would overlap, given that they
    // also meet in y.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f && a.yMin() < b.yMax() - 0.5f &&
               b.yMin() < a.yMax() - 0.5f;
    }
    // The half unit works the other way round here: the inner box may stick out by up to that much
    // on each side before it counts as outside.
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
               inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
    }
    /// The shown, non-empty texts under `root`.
    static std::vector<std::string> ShownTexts(GameObject& root) {
        std::vector<engine::Text*> texts;
        // Hidden texts are gathered as well and then dropped by the check on the whole chain of
        // parents, so a text under a switched-off parent is not reported as shown.
        root.GetComponentsInChildren(texts, true);
        std::vector<std::string> shown;
        for (const engine::Text* t : texts)
            if (t->gameObject().ActiveInHierarchy() && !t->text.empty()) shown.push_back(t->text);
        return shown;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }

    app::GameSession session{test_support::TestSession{}};
    // This refers into the session, so it has to stay declared after it: members are initialised
    // in the order of declaration.
    engine::World& world = session.World();
};

TEST_F(EndlessLayoutTest, TheMenuPagesPanelsLeaveTheStartAndBoardButtonsClear) {
    GameObject* menu = Instantiate("templates/ui/MainMenu");
    ASSERT_NE(menu, nullptr);
    GameObject* open = Named(*menu, "EndlessOpen");
    ASSERT_NE(open, nullptr);
    // The page as it shows once the endless mode is open.
    for (engine::Transform* t = &open->transform(); t; t = t->Parent()) t->gameObject().SetActive(true);
    GameObject* start = Named(*open, "BtnEndlessStart");
    GameObject* stats = Named(*open, "EndlessStats");
    GameObject* tricks = Named(*open, "EndlessTricks");
    // Looked up from the menu's root and not from the endless panel, since the rank button need
    // not lie under that panel.
    GameObject* board = Named(*menu, "BtnRank");
    ASSERT_TRUE(start && stats && tricks && board);
    for (const ScreenSize& screen : kScreens) {
        SCOPED_TRACE(screen.label);
        engine::UiScreen::SetSize(screen.width, screen.height);
        // The boxes are read only after a frame has run at the new size; without it they could
        // still be those of the previous screen.
        Frames(1);
        const engine::Rect button = Box(*start);
        // A button squeezed to a sliver could slip past the overlap checks below, so its width has
        // to be reasonable first.
        EXPECT_GT(button.width, 100);
        EXPECT_FALSE(Overlap(button, Box(*stats))) << "the records cover the start button";
        EXPECT_FALSE(Overlap(button, Box(*tricks))) << "the trick descriptions cover the start button";
        EXPECT_FALSE(Overlap(Box(*board), Box(*stats))) << "the records cover the board's button";
        EXPECT_FALSE(Overlap(Box(*stats), Box(*tricks)));
    }
}

TEST_F(EndlessLayoutTest, TheReviveOfferShowsItsPriceBesideTheGemButtonsLabel) {
    GameObject* host = Instantiate("templates/ui/DialogHost");
    ASSERT_NE(host, nullptr);
    Common::PfRes* res = Common::PfRes::Instance;
    Common::DialogMgr* dialogs = Common::DialogMgr::instance;
    // Both singletons are read after the dialog host has been made, and the loop below uses them
    // unchecked.
    ASSERT_TRUE(res && dialogs);
    for (const ScreenSize& screen : kScreens) {
        SCOPED_TRACE(screen.label);
        engine::UiScreen::SetSize(screen.width, screen.height);
        GameObject* dialog = dialogs->ShowDialog(res->pf_ReviveDialog2.Get());
        ASSERT_NE(dialog, nullptr);
        Frames(30);  // past any pop-in
        auto* offer = dialog->GetComponent<Common::ReviveDialog2>();
        ASSERT_NE(offer, nullptr);
        ASSERT_NE(offer->m_lbGemPrice.Get(), nullptr);
        // The price is compared as text, so an added unit or sign would fail here as well as a
        // wrong amount.
        EXPECT_EQ(offer->m_lbGemPrice->text, "5");
        GameObject& price = offer->m_lbGemPrice->gameObject();
        EXPECT_TRUE(price.ActiveInHierarchy());
        GameObject* gem = offer->m_ObjBtnGem.Get();
        ASSERT_NE(gem, nullptr);
        // Searched under the gem button alone, because other buttons of the dialog may have a
        // child of the same name.
        GameObject* label = Named(*gem, "Label");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(Inside(Box(price), Box(*gem))) << "the price lies on its button";
        EXPECT_FALSE(Overlap(Box(price), Box(*label))) << "the price and the label are drawn over each other";
        EXPECT_TRUE(Inside(Box(*label), Box(*gem)));
        // Every size gets a dialog of its own. The frame after the destroy lets the old one go
        // before the next is opened.
        world.Destroy(dialog);
        Frames(1);
    }
}

TEST_F(EndlessLayoutTest, EveryMissionRowSaysSomethingWhileItsTrickRunsAndOnceItIsDone) {
    // The rows name their tricks from the missions' settings.
    std::string error;
    auto data = session.Assets()->Load<EndlessChallengeDataSO>("settings/endless/EndlessChallengeData", error);
    ASSERT_TRUE(data) << error;
    // The manager gets its settings before the rows are created and filled, because the rows take
    // their trick names from there.
    engine::GameObject::Create("Missions")->AddComponent<EndlessChallengeManager>()->endlessChallengeDataSO.Set(data);
    GameObject* hudObject = Instantiate("templates/dialogs/EndlessChallengeUiHandler");
    ASSERT_NE(hudObject, nullptr);
    EndlessChallengeUiHandler* hud = EndlessChallengeUiHandler::Instance;
    ASSERT_NE(hud, nullptr);
    // Fatal on purpose: the loop below indexes rows 0 to 2, and the set handed over has three
    // missions.
    ASSERT_EQ(hud->endlessChallengeUIs.size(), 3u);
    std::vector<challenge> set(3);
    // The numbers after the type are the count, time and distance goals, in that order. The flip
    // thus needs 5 turns, while speed needs 4 and stayGrounded 3 of time.
    set[0].SetupNewTrick(challengeType::frontFlip, 5, 0, 0, 180);
    set[1].SetupNewTrick(challengeType::speed, 0, 4, 0, 180);
    set[2].SetupNewTrick(challengeType::stayGrounded, 0, 3, 0, 180);
    hud->SetUpForNewChallenges(set);
    // The trick is finished by hand, with its time at the goal of 3 and its flag set, and only
    // then is row 2 told. This comes after the set-up so that the row goes from running to done as
    // it would in play.
    set[2].GetTrick(0).currTime = 3;
    set[2].GetTrick(0).completed = true;
    hud->UpdateChallenge(set[2], 2);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EndlessChallengeUI* row = hud->endlessChallengeUIs[static_cast<std::size_t>(i)].Get();
        const std::vector<std::string> shown = ShownTexts(row->gameObject());
        // The first two missions are untouched and must show exactly two texts. The third must
        // show exactly one, so a name or amount left standing beside the mark fails too.
        if (i < 2) {
            // Its name and its amount against the goal.
            EXPECT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown);
        } else {
            EXPECT_EQ(shown, std::vector<std::string>{"已完成"}) << "a done mission shows the mark, not a blank row";
        }
    }
}

TEST_F(EndlessLayoutTest, ANewBiomeIsAnnouncedOnTheBannerWithItsName) {
    std::string error;
    auto data = session.Assets()->Load<EndlessChallengeDataSO>("settings/endless/EndlessChallengeData", error);
    ASSERT_TRUE(data) << error;
    // The loop at the end reads names 1 and 0, so at least two are needed.
    ASSERT_GE(data->EndlessBiomeNames.size(), 2u);
    GameUI* ui = GameObject::Create("GameUI")->AddComponent<GameUI>();
    GameObject* bannerObject = GameObject::Create("Banner");
    auto* banner = bannerObject->AddComponent<AnimatedMessage>();
    // The banner is put together from bare objects. Each line is a child of the banner with a Text
    // the test can read back directly.
    auto line = [&](const char* name) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetParent(&bannerObject->transform());
        o->AddComponent<RectTransform>();
        return o->AddComponent<engine::Text>();
    };
    banner->titleText = line("Title");
    banner->messageText = line("Message");
    ui->animatedMessageInGame = banner;
    auto* parts = GameObject::Create("Parts")->AddComponent<SpecialLevelPartsHandler>();
    GameObject::Create("Missions")->AddComponent<EndlessChallengeManager>()->endlessChallengeDataSO.Set(data);
    ASSERT_NE(Instantiate("templates/dialogs/EndlessChallengeUiHandler"), nullptr);
    ASSERT_NE(EndlessChallengeUiHandler::Instance, nullptr);
    // Gives the components just created a frame to start before they are handed missions.
    Frames(1);
    // The rows wait hidden until a set of missions is up.
    std::vector<challenge> set(3);
    // All three missions may be the same here, since only the banner is read.
    for (challenge& c : set) c.SetupNewTrick(challengeType::frontFlip, 5, 0, 0, 180);
    EndlessChallengeUiHandler::Instance->SetUpForNewChallenges(set);
    Frames(1);
    // Two biomes in turn, so that a banner stuck on its first message is caught when the second
    // name differs.
    for (int biome : {1, 0}) {
        SCOPED_TRACE(biome);
        parts->currBiomeInt = biome;
        // The biome's index has to be set before this call, because the banner is expected to
        // carry the name at that index: for 1, the message is EndlessBiomeNames[1].
        parts->ChangeGoalLocation();
        EXPECT_EQ(banner->titleText->text, "新 " + data->endlessBiomeGenericName + " 已到达:");
        EXPECT_EQ(banner->messageText->text, data->EndlessBiomeNames[static_cast<std::size_t>(biome)]);
        // The queue must be empty before the next biome, or the banner could still be showing an
        // older message when its texts are compared.
        Frames(600);  // every row's announcement shown in turn
        EXPECT_EQ(banner->QueuedCount(), 0u);
    }
}

}  // namespace
