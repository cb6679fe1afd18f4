// Both store panels and the price button, in the started game: the panel's
// exchange tab pays at once or scrolls to the gem section, the menu page asks
// first and pays only what the wallet holds when it pays, its back button
// returns to the section it came from, its groups stack from the top, and a
// price greys while the wallet cannot pay it. The dialogs that find too few
// gems open the panel at its gem section.
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "core/ColorSO.h"
#include "core/GameManager.h"
#include "core/PlayfabDataManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "garage/MyBuyButton.h"
#include "garage/MyMainMenuHandle.h"
#include "garage/Shop.h"
#include "garage/StoreUI.h"
#include "support/StartedGame.h"
#include "ui/BasicDialog.h"
#include "ui/DialogMgr.h"
#include "ui/FailDialog.h"
#include "ui/GameSuccessUI.h"
#include "ui/PfRes.h"
#include "ui/ReviveDialog1.h"
#include "ui/ToastMgr.h"

namespace {

using Section = MainMenuSection;
using engine::UiAutomation;

// Plays the store through named clicks in the started game and checks the balances in the player's
// profile around them. Two separate screens are involved: the Shop panel on the game's store
// object, which scrolls between sections, and the StoreUI page, which is a section of the main
// menu hub and confirms through a dialog. Balances are set right before the action under test,
// since both screens decide by what the wallet holds at that moment. Dialogs and toasts live under
// their managers, where the helpers look them up.
class Store : public ::testing::Test, protected test_support::StartedGame {
protected:
    // The references bind to singletons the started game provides. Base classes are constructed
    // before members, so StartedGame has run by then.
    Store()
        : profile(*PlayfabDataManager::Instance),
          game(*GameManager::Instance),
          hub(*Common::MyMainMenuHandle::Instance) {}
    // Converts to frames at 60 a second. Adding a half rounds to the nearest frame, so 0.35 gives
    // 21 even if the product falls just under it; the cast alone would cut that to 20.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    Common::Shop& Panel() { return *game.Store->GetComponent<Common::Shop>(); }
    // Takes the first object in the world that has the component. The walk cannot be stopped
    // early, so later objects are skipped by the test on found. The result is dereferenced, so the
    // results screen must exist.
    GameSuccessUI& Results() {
        GameSuccessUI* found = nullptr;
        world->ForEachObject(
            [&](engine::GameObject& go) {
                if (!found) found = go.GetComponent<GameSuccessUI>();
            },
            true);
        return *found;
    }
    /// The "+N" coin toasts running now.
    static int CoinToasts(const std::string& amount) {
        // Counts the toast host's direct children whose "txt" child reads exactly the amount with
        // a plus, such as "+2000"; children without such a label add nothing.
        int n = 0;
        const engine::Transform& host = Common::ToastMgr::instance->transform();
        for (int i = 0; i < host.ChildCount(); ++i) {
            const engine::Transform* txt = host.GetChild(i)->Find("txt");
            const auto* text = txt ? txt->gameObject().GetComponent<engine::Text>() : nullptr;
            n += text && text->text == "+" + amount ? 1 : 0;
        }
        return n;
    }
    // Gives the first child of the dialog host that is a BasicDialog, or null. A dialog still
    // closing would be found too, so a test has to let the old one go before it opens the next.
    static Common::BasicDialog* OpenBasicDialog() {
        const engine::Transform& host = Common::DialogMgr::instance->transform();
        for (int i = 0; i < host.ChildCount(); ++i)
            if (auto* d = host.GetChild(i)->gameObject().GetComponent<Common::BasicDialog>()) return d;
        return nullptr;
    }

    PlayfabDataManager& profile;
    GameManager& game;
    Common::MyMainMenuHandle& hub;
};

TEST_F(Store, TheExchangeTabPaysAtOnceOrScrollsToTheGemSection) {
    // Exactly the price of the first item, so the purchase also covers the case where the balance
    // equals the price.
    profile.SetGems(5);
    profile.SetCoins(0);
    game.ToggleStore(true);
    Frames(1);
    ASSERT_TRUE(UiAutomation::Click("Tab_2"));
    EXPECT_EQ(Panel().CurrentSection(), Common::ShopPos::Exchange);
    // Exactly 5 gems: the 5-gem item pays 500 coins and leaves none.
    ASSERT_TRUE(UiAutomation::Click("BtnExchange1"));
    EXPECT_EQ(profile.Gems(), 0);
    EXPECT_EQ(profile.Coins(), 500);
    // The 10-gem item, now too dear, scrolls the panel to its gem section instead.
    ASSERT_TRUE(UiAutomation::Click("BtnExchange2"));
    EXPECT_EQ(Panel().CurrentSection(), Common::ShopPos::Gem);
    // Still 500, so the second click scrolled without paying.
    EXPECT_EQ(profile.Coins(), 500);
    EXPECT_FALSE(Panel().BackgroundVisible()) << "in the main menu the panel has no background";
}

TEST_F(Store, AnUnknownSectionIsLoggedAndMovesNothing) {
    game.ToggleStore(true);
    Common::Shop& shop = Panel();
    // Starts from a section other than the default, so that falling back to the start would show
    // as a change.
    shop.MoveTo(Common::ShopPos::Gem);
    const engine::Vector2 at = shop.m_rtContent->anchoredPosition;
    // The capture has to exist before the call whose message it looks for.
    engine::LogCapture log;
    shop.MoveTo(7);
    EXPECT_TRUE(log.Contains("unknow shopPos!"));
    EXPECT_EQ(shop.m_rtContent->anchoredPosition, at);
    EXPECT_EQ(shop.CurrentSection(), Common::ShopPos::Gem);
}

// The wallet is tested twice, when the item is clicked and again when the dialog is confirmed; the
// cases change the balance between the two.
TEST_F(Store, TheMenuPageAsksFirstAndPaysWhatTheWalletHoldsWhenItPays) {
    ASSERT_TRUE(UiAutomation::Click("Side_Store"));
    ASSERT_NE(StoreUI::Instance, nullptr);
    // The second item costs 20 gems.
    profile.SetGems(19);
    // With 19 gems the item is one short: a toast appears and the dialog is never opened.
    ASSERT_TRUE(UiAutomation::Click("StoreItem2"));
    EXPECT_EQ(Common::ToastMgr::instance->m_LbMsg->text, "钻石不足!");
    EXPECT_EQ(OpenBasicDialog(), nullptr) << "no dialog";

    struct Case {
        const char* label;
        const char* press;
        // The balance put in place while the dialog is open; the three fields after it are what
        // must be left once the button is pressed.
        int gemsWhenPaying;
        int gems, coins, toasts;
    };
    // Each case opens the dialog with 20 gems. Confirming with 20 leaves 0 and pays 2000 coins.
    // Cancelling leaves 20. With 3 left at the press the purchase is refused, so the 3 stay and no
    // coins or toast come.
    const Case cases[] = {
        {"confirmed", "Btn_Right", 20, 0, 2000, 1},
        {"cancelled", "Btn_Left", 20, 20, 0, 0},
        {"gems spent meanwhile", "Btn_Right", 3, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        profile.SetGems(20);
        profile.SetCoins(0);
        ASSERT_TRUE(UiAutomation::Click("StoreItem2"));
        Common::BasicDialog* dialog = OpenBasicDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->m_lbTitle->text, "购买金币?");
        EXPECT_EQ(dialog->m_lbContent->text, "花费20钻石可获得2000金币?");
        EXPECT_EQ(dialog->m_lbBtnLeft->text, "取消");
        EXPECT_EQ(dialog->m_lbBtnRight->text, "确定");
        Seconds(0.35);  // popped in
        // Changed after the dialog is up, so a payment relying on the earlier check would go
        // through in the third case.
        profile.SetGems(c.gemsWhenPaying);
        ASSERT_TRUE(UiAutomation::Click(c.press));
        EXPECT_EQ(profile.Gems(), c.gems);
        EXPECT_EQ(profile.Coins(), c.coins);
        EXPECT_EQ(CoinToasts("2000"), c.toasts);
        // Without this wait the next pass could find the old dialog, and an old "+2000" toast
        // would spoil its count.
        Seconds(1.2);  // the dialog and the toasts are gone
    }
}

// Back normally follows the remembered previous section. If that is the store itself, following it
// would leave the player where they are, so the level map is the way out.
TEST_F(Store, BackReturnsToTheSectionItCameFromOrToTheLevelMap) {
    struct Case {
        const char* label;
        std::function<void()> arrive;
        Section expected;
    };
    const Case cases[] = {
        {"from the events", [&] { UiAutomation::Click("Side_Events"), UiAutomation::Click("Side_Store"); },
         Section::EVENTS},
        {"from the store itself",
         [&] {
             UiAutomation::Click("Side_Store");
             // Set by hand after the click, because the click itself records where the player came
             // from.
             hub.PreviousMainMenuSection = Section::STORE;
         },
         Section::LEVEL_SELECTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.arrive();
        ASSERT_EQ(hub.CurrentMainMenuSection, Section::STORE);
        int closed = 0;
        // The counter and the listener belong to one pass, so the 1 expected below stands for this
        // press alone.
        auto listener = game.OnStoreClosed.Add([&] { ++closed; });
        ASSERT_TRUE(UiAutomation::Click("BtnStoreBack"));
        EXPECT_EQ(hub.CurrentMainMenuSection, c.expected);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(StoreUI::Instance->gameObject().ActiveInHierarchy());
    }
}

// Positions run downwards as negative y. The first visible group sits at -50, and each next one
// starts 50 below the end of the one before; a hidden group takes no room.
TEST_F(Store, GroupsStackFromTheTopFiftyApart) {
    ASSERT_TRUE(UiAutomation::Click("Side_Store"));
    StoreUI& page = *StoreUI::Instance;
    page.freeGroupParent->gameObject().SetActive(false);
    // The layout depends on which groups are active, so it is run again after each switch.
    page.LayoutGroups();
    engine::RectTransform& coins = *page.coinsGroupParent;
    EXPECT_EQ(coins.anchoredPosition, (engine::Vector2{0, -50}));
    // A coin group 300 high, for example, needs content 450 high.
    EXPECT_FLOAT_EQ(page.ContentRectTransform->rect().height, 100 + coins.rect().height + 50);
    page.freeGroupParent->gameObject().SetActive(true);
    page.LayoutGroups();
    EXPECT_EQ(page.freeGroupParent->anchoredPosition, (engine::Vector2{0, -50}));
    // With a free group 200 high, the coin group moves down to -50 - 200 - 50 = -300.
    EXPECT_FLOAT_EQ(coins.anchoredPosition.y, -50 - page.freeGroupParent->rect().height - 50);
}

TEST_F(Store, APriceTurnsWhiteAsSoonAsTheWalletCanPayIt) {
    auto* go = engine::GameObject::Create("Price");
    auto* label = go->AddComponent<engine::Text>();
    auto* price = go->AddComponent<Common::MyBuyButton>();
    std::string error;
    // The button is built from bare components, so its colour asset and label are wired by hand
    // before its first frame.
    price->m_ColorSO.Set(assets->Load<ColorSO>("settings/ui/PriceShort", error));
    price->m_lbPrice = label;
    Frames(1);
    // One gem short of the price of 500.
    profile.SetGems(499);
    int bought = 0;
    price->SetButton(500, Currency::Gem, [&] { ++bought; });
    EXPECT_EQ(label->text, "500");
    EXPECT_EQ(label->color, price->m_ColorSO->color) << "short";
    ASSERT_TRUE(UiAutomation::Click("Side_Store"));
    ASSERT_TRUE(UiAutomation::Click("BtnFreeGems"));  // the advert pays at once without a host
    // The advert adds 5 to the 499. The colour must then change without another SetButton call.
    EXPECT_EQ(profile.Gems(), 504);
    EXPECT_EQ(label->color, engine::Color::white());
    price->Btn_Buy();
    EXPECT_EQ(bought, 1) << "the action tests the balance, not the button";
}

TEST_F(Store, DialogsShortOfGemsOpenThePanelAtItsGemSection) {
    profile.SetGems(0);
    // Takes a pointer to a PfRes member, so each case names its template and the lookup happens
    // when the case runs. The brackets are needed because a call binds tighter than the
    // member-pointer operator.
    auto open = [](engine::AssetRef<engine::Template> Common::PfRes::*which) {
        return Common::DialogMgr::instance->ShowDialog((Common::PfRes::Instance->*which).Get());
    };
    struct Case {
        const char* label;
        std::function<void()> press;
    };
    const Case cases[] = {
        {"fail dialog's gem skip",
         [&] { open(&Common::PfRes::pf_FailDialog)->GetComponent<Common::FailDialog>()->Btn_SkipByGem(); }},
        {"results' gem skip", [&] { Results().Btn_SkipByGem(); }},
        {"revive dialog's gem revive",
         [&] { open(&Common::PfRes::pf_ReviveDialog1)->GetComponent<Common::ReviveDialog1>()->Btn_GemRevive(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        game.ToggleStore(true);
        // Parks the panel at another section and closes it before each case. Otherwise the gem
        // section left by the previous case would let the next one pass without scrolling.
        Panel().MoveTo(Common::ShopPos::DailyBuy);
        game.ToggleStore(false);
        c.press();
        EXPECT_TRUE(game.Store->ActiveSelf());
        EXPECT_EQ(Panel().CurrentSection(), Common::ShopPos::Gem);
        EXPECT_NE(Panel().m_rtContent->anchoredPosition.x, 0) << "scrolled away from the start";
        Frames(1);
    }
}

}  // namespace
