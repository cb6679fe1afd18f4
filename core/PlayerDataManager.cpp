/*
 * Publishes itself as Instance, then fills CustomID and Flag in Start. The id comes from the save
 * store, while the country code may also arrive later through a callback.
 */
#include "core/PlayerDataManager.h"

#include "core/CountryCodeLookup.h"
#include "core/LocalDataManager.h"
#include "core/MyLog.h"
#include "engine/io/DeviceIdentity.h"
#include "engine/scene/Ref.h"

PlayerDataManager* PlayerDataManager::Instance = nullptr;

void PlayerDataManager::Awake() { Instance = this; }

void PlayerDataManager::OnDestroy() {
    // A later instance may have taken over already; destroying the older one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void PlayerDataManager::Start() {
    CustomID = GetCusomID();
    GetCountryCode();
}

std::string PlayerDataManager::GetCusomID() {
    LocalDataManager* store = LocalDataManager::Instance;
    if (!store) {
        MyLog::Error("PlayerDataManager: no save store, so no custom id");
        return "";
    }
    // A missing key reads as the device's identifier, which is kept in the data folder.
    if (std::string id = store->PlayfabCustomID(); !id.empty()) return id;
    std::string id = engine::DeviceIdentity::UniqueIdentifier();
    store->SetPlayfabCustomID(id);
    return id;
}

void PlayerDataManager::GetCountryCode() {
    // The callback holds a Ref instead of the bare pointer, so a reply after destruction is
    // dropped.
    Flag = CountryCodeLookup::GetCountryCode([self = engine::Ref<PlayerDataManager>(this)](const std::string& code) {
        if (PlayerDataManager* manager = self.Get()) manager->Flag = code;
    });
}
