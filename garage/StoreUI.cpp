/*
 * Runs a vertical store page that exchanges gems for coins. Enabling it labels the offers from
 * their gem costs, stacks the active groups and then scrolls to the top marker; the scroll comes
 * last because it depends on the height the stacking sets. Pressing an offer checks the balance
 * and opens a dialog, whose callback makes the exchange. The menu's section event is followed only
 * while the page is enabled.
 */
#include "garage/StoreUI.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/MyLog.h"
#include "core/PlayfabDataManager.h"
#include "core/PlayfabManager.h"
#include "core/SoundController.h"
#include "engine/math/Matrix4x4.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "garage/FreeCurrencyOffer.h"
#include "garage/MyMainMenuHandle.h"
#include "garage/StoreItem.h"
#include "ui/BasicDialog.h"
#include "ui/DialogMgr.h"
#include "ui/PfRes.h"
#include "ui/ToastMgr.h"

StoreUI* StoreUI::Instance = nullptr;

void StoreUI::StoreProperties::Describe(engine::Fields<StoreProperties>& f) {
    f("storeItemsConvertToCoins", &StoreProperties::storeItemsConvertToCoins);
    f("buyCoinsGemCosts", &StoreProperties::buyCoinsGemCosts);
}

void StoreUI::Describe(engine::Fields<StoreUI>& f) {
    f("storeProperties", &StoreUI::storeProperties);
    f("OnlyVisibleInGarage", &StoreUI::OnlyVisibleInGarage);
    f("VisibleAreaRectTransform", &StoreUI::VisibleAreaRectTransform);
    f("ContentRectTransform", &StoreUI::ContentRectTransform);
    f("storeTopRectPosition", &StoreUI::storeTopRectPosition);
    f("coinsGroupParent", &StoreUI::coinsGroupParent);
    f("freeGroupParent", &StoreUI::freeGroupParent);
    f("scrollRect", &StoreUI::scrollRect);
    f.Method("OnConvertGemsToCoinsPressed", &StoreUI::OnConvertGemsToCoinsPressed);
    f.Method("Btn_FreeCoin", &StoreUI::Btn_FreeCoin);
    f.Method("Btn_FreeGems", &StoreUI::Btn_FreeGems);
    f.Method("OnBackButtonPressed", &StoreUI::OnBackButtonPressed);
}

void StoreUI::OnDestroy() {
    // If a newer page has already taken over Instance, destroying this one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void StoreUI::OnEnable() {
    switched_ = Common::MyMainMenuHandle::MainMenuSwitchAction.Add([this] { OnMenuStateSwitched(); });
    // The list is rebuilt on every enabling; without the clear, reopening the page would lay out
    // the same groups twice.
    StoreGroupRectTransformsInOrder.clear();
    const GameManager* game = GameManager::Instance;
    if (OnlyVisibleInGarage) OnlyVisibleInGarage->SetActive(game && game->IsGarageOpen);
    const std::vector<int>& costs = storeProperties.buyCoinsGemCosts;
    for (std::size_t i = 0; i < storeProperties.storeItemsConvertToCoins.size(); ++i) {
        StoreItem* item = storeProperties.storeItemsConvertToCoins[i].Get();
        // An item without a cost at its index is left as it is.
        if (!item || i >= costs.size()) continue;
        // One gem buys 100 coins, so a cost of 5 shows "+500" and a price of "5". The dialog text
        // and the toast below repeat this factor and must change with it.
        item->SetStoreItemUi(StoreItemType::GEMS_TO_COINS, costs[i] * 100, std::to_string(costs[i]));
        item->SetEnabled(true);
    }
    // The order of these two lines is the order on the page: the free group above the coins.
    StoreGroupRectTransformsInOrder.push_back(freeGroupParent);
    StoreGroupRectTransformsInOrder.push_back(coinsGroupParent);
    LayoutGroups();
    CentreOnTop();
}

void StoreUI::OnDisable() { switched_.Reset(); }

void StoreUI::LayoutGroups() {
    engine::RectTransform* content = ContentRectTransform.Get();
    float y = -50;
    // Two groups 200 and 300 high stand at y = -50 and y = -300, and the content becomes 100 + 250
    // + 350 = 700 high.
    float height = 100;
    for (const auto& ref : StoreGroupRectTransformsInOrder) {
        engine::RectTransform* group = ref.Get();
        // A hidden or unset group takes no space, so the groups after it move up.
        if (!group || !group->gameObject().ActiveSelf()) continue;
        group->anchoredPosition = {0, y};
        const float h = group->rect().height;
        y -= h + 50;
        height += h + 50;
    }
    if (content) content->SetSizeWithCurrentAnchors(1, height);
}

void StoreUI::CentreOnTop() {
    engine::RectTransform* view = VisibleAreaRectTransform.Get();
    engine::RectTransform* content = ContentRectTransform.Get();
    engine::RectTransform* target = storeTopRectPosition.Get();
    engine::ScrollRect* scroll = scrollRect.Get();
    if (!view || !content || !target || !scroll) return;
    const engine::Vector2 v = view->rect().size();
    const engine::Vector2 c = content->rect().size();
    // LayoutGroups has just changed positions and sizes, so the layout must be current before the
    // marker's world position is read.
    target->EnsureLayout();
    content->EnsureLayout();
    const engine::Vector3 world = target->transform().Position();
    // In the content's own space the marker's position does not depend on how far the page is
    // scrolled at the moment.
    const engine::Vector3 local = content->transform().WorldToLocalMatrix().MultiplyPoint3x4(world);
    const engine::Vector2 t = target->rect().size();
    auto clamp01 = [](float x) { return std::clamp(x, 0.0f, 1.0f); };
    const float dx = c.x - v.x / 2;
    // Negative because the content extends downwards from its top, so a marker below the top gives
    // a positive ny.
    const float dy = -(c.y - v.y / 2);
    const float nx = dx != 0 ? clamp01((local.x + t.x * 0.25f) / dx) : 0.0f;
    const float ny = dy != 0 ? clamp01((local.y + t.y * 0.25f) / dy) : 0.0f;
    const float px = c.x > 0 ? clamp01(nx - (v.x / 2 / c.x) * (1 - nx)) : 0.0f;
    // Vertically 1 is the top. With content 1000 high, a view of 400 and a marker 100 high at
    // local y = -225, dy is -800, ny is 0.25 and py is 0.75 + 0.2 * 0.75 = 0.9. A marker at the
    // top exceeds 1 and is clamped.
    const float py = c.y > 0 ? clamp01((1 - ny) + (v.y / 2 / c.y) * (1 - ny)) : 1.0f;
    if (scroll->horizontal) scroll->SetHorizontalNormalizedPosition(px);
    if (scroll->vertical) scroll->SetVerticalNormalizedPosition(py);
}

void StoreUI::OnConvertGemsToCoinsPressed(int index) {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    const std::vector<int>& costs = storeProperties.buyCoinsGemCosts;
    // The index is checked against the costs rather than the items, since only the cost is used
    // from here on.
    if (index < 0 || index >= static_cast<int>(costs.size())) {
        MyLog::Error("No store item " + std::to_string(index));
        return;
    }
    const int cost = costs[static_cast<std::size_t>(index)];
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    // A missing profile is treated like too few gems and gives the same message; a balance equal
    // to the cost is enough.
    if (!profile || profile->Gems() < cost) {
        if (Common::ToastMgr::instance) Common::ToastMgr::instance->Tip("钻石不足!");
        return;
    }
    Common::DialogMgr* dialogs = Common::DialogMgr::instance;
    Common::PfRes* res = Common::PfRes::Instance;
    engine::GameObject* copy = dialogs && res ? dialogs->ShowDialog(res->pf_BasicDialog.Get()) : nullptr;
    auto* dialog = copy ? copy->GetComponent<Common::BasicDialog>() : nullptr;
    // Without a dialog to confirm in, the press ends here and no gems are spent.
    if (!dialog) return;
    dialog->SetupWindowUI("购买金币?",
                          "花费" + std::to_string(cost) + "钻石可获得" + std::to_string(cost * 100) + "金币?", "取消",
                          "确定");
    // The callback holds a copy of cost and no pointer to the page, so it stays valid after this
    // method returns and even if the page is destroyed first.
    dialog->SetupActions(nullptr, [cost] {
        if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
        // The balance is tested again here: the wallet may have changed while the dialog stood open.
        if (!PlayfabManager::Instance || !PlayfabManager::Instance->ConvertGemsToCoins(cost)) return;
        if (Common::ToastMgr::instance) Common::ToastMgr::instance->ToastCoinOrGem(Common::AwardType::Coin, cost * 100);
    });
}

void StoreUI::Btn_FreeCoin() { Common::FreeCurrencyOffer::FreeCoins(); }

void StoreUI::Btn_FreeGems() { Common::FreeCurrencyOffer::FreeGems(); }

void StoreUI::OnBackButtonPressed() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    GameManager* game = GameManager::Instance;
    // Only the main menu has a section to go back to; over the garage or a level the page just
    // closes.
    if (game && game->IsMainMenuOpen && !game->IsGarageOpen) {
        if (Common::MyMainMenuHandle* hub = Common::MyMainMenuHandle::Instance) {
            const MainMenuSection previous = hub->PreviousMainMenuSection;
            // If the previous section is the store itself, going back to it would lead nowhere, so
            // level selection is used.
            hub->SwitchToSection(previous == MainMenuSection::STORE ? MainMenuSection::LEVEL_SELECTION : previous);
        }
    }
    // Runs on every path, so the page also closes when no section was switched.
    if (game) game->OnStoreClosed.Invoke();
    gameObject().SetActive(false);
}

void StoreUI::OnMenuStateSwitched() {
    const Common::MyMainMenuHandle* hub = Common::MyMainMenuHandle::Instance;
    if (hub && hub->CurrentMainMenuSection != MainMenuSection::STORE) gameObject().SetActive(false);
}
