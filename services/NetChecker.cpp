/*
 * Logs in to the game server and settles which save wins, the local one or the server's. Start
 * launches a routine that waits for an id and posts it; the reply ends in OnLoginSuccess or
 * OnLoginFailed, which between them open the gate (loginSuccess), show a dialog or set the
 * NeedDelay flags. The flags put work off until CheckOverlapData, CheckFirstEnterReleaseGame or
 * CheckUpload is called, and each of these clears its own flag first. A rejected restore sets the
 * upload flag, so CheckUpload must run after CheckOverlapData to pick it up.
 */
#include "services/NetChecker.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "core/MyLog.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/io/DeviceIdentity.h"
#include "engine/io/PreferencesStore.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "services/DonotDestroy.h"
#include "services/EventRankManager.h"
#include "services/IDialogHost.h"
#include "services/MyAndroid.h"
#include "services/MyPlatformExt.h"
#include "services/ServerData.h"

namespace Common {

NetChecker::Settings NetChecker::Configured;
NetChecker* NetChecker::Instance = nullptr;

namespace {

// The range is tested on 64 bits before callers narrow with get<int>(): 2147483648 is refused here
// instead of turning into another number.
bool IsInt(const nlohmann::json& j) {
    return j.is_number_integer() && j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
}

// The login body; an ordered object keeps platformName ahead of platformID, where a plain json
// object would sort its keys.
std::string Identity(const std::string& id) {
    nlohmann::ordered_json j;
    j["platformName"] = MyPlatformExt::GetName(DonotDestroy::CurPlatform);
    j["platformID"] = id;
    return j.dump(2);
}

}  // namespace

std::string NetChecker::MaskId(std::string_view id) {
    if (id.empty()) return "\"\"";
    // At most half of the id is shown, so a short one is not given away: "abcdef" becomes
    // "abc****", a single character just "****", and from eight characters on four are shown.
    return std::string(id.substr(0, std::min<std::size_t>(4, id.size() / 2))) + "****";
}

void NetChecker::Awake() {
    // A second checker leaves the registered one in place; Start and OnDestroy compare with
    // Instance, so the duplicate neither logs in nor unregisters the first.
    if (Instance && Instance != this) return;
    Instance = this;
    IOnlineServices::Instance = this;
    engine::World::Current().DontDestroyOnLoad(gameObject());
    if (serverAddress.empty()) serverAddress = Configured.serverUrl;
    if (serverAddress.empty()) {
        // Offline there is no reply to wait for, so the gate opens here and stats_.login keeps its
        // initial "offline".
        loginSuccess = true;
    } else {
        stats_.login = "pending";
    }
}

void NetChecker::Start() {
    if (Instance == this && Online()) StartRoutine(LoginRoutine());
}

void NetChecker::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (IOnlineServices::Instance == this) IOnlineServices::Instance = nullptr;
}

std::string NetChecker::HostPlayerName() const { return MyAndroid::GetPlayerName(); }

void NetChecker::SetPlayingMatchId(const std::string& matchId) {
    if (EventRankManager::Instance) EventRankManager::Instance->PlayingMatchId = matchId;
}

std::string NetChecker::PlayerId() {
    if (MyAndroid::CanExecAndroid()) return MyAndroid::GetPlayerId();
    return engine::DeviceIdentity::UniqueIdentifier();
}

engine::Routine NetChecker::LoginRoutine() {
    co_await engine::WaitForNextFrame{};
    co_await engine::WaitForNextFrame{};
    std::string id = PlayerId();
    // The id may not be available yet, so it is asked for again every 0.05 s; there is no limit,
    // and the gate stays closed meanwhile.
    while (id.empty()) {
        co_await engine::WaitForSeconds{0.05f};
        id = PlayerId();
    }
    engine::Log::Info("playerId:" + MaskId(id));
    const std::string stored = OptionsHelper::LoginUserId();
    // The comparison with the last id that logged in decides how a failure or a reply is treated.
    // The same id may play offline after a failure, and a different one makes the server's copy
    // win. With nothing stored neither flag is set, so a first login that fails can only be
    // retried.
    if (id == stored) {
        m_IgnoreLoginError = true;
    } else if (!stored.empty()) {
        m_HasChangedIdThisTurn = true;
    }
    LoginByIdentifier(id);
}

void NetChecker::Post(const std::string& path, const std::string& body, ReplyCallback callback) {
    DonotDestroy* services = DonotDestroy::Instance;
    if (!Online() || !services) {
        if (Online()) engine::Log::Warning("No host-services object: the request " + path + " is not sent");
        // Here the callback runs before Post returns, unlike a reply that arrives later; callers
        // must have their state ready before they call. An empty callback is allowed.
        if (callback) callback(false, "");
        return;
    }
    // The current settings are read, changed and written back so that only the two time-outs
    // differ and the client's other settings survive.
    engine::HttpClient::Settings http = services->Http().GetSettings();
    http.connectTimeoutMs = Configured.connectTimeoutMs;
    http.totalTimeoutMs = Configured.totalTimeoutMs;
    services->Http().SetSettings(http);
    services->HttpPost(BaseServerUrl() + "/" + path, body, std::move(callback));
}

void NetChecker::LoginByIdentifier(const std::string& identifier) {
    // RetryLogin passes m_CurLoginIdentifier itself as the argument; assigning a string to itself
    // leaves it intact, so the reference stays good for the lines below.
    m_CurLoginIdentifier = identifier;
    pendingId_ = identifier;
    // The callback holds a Ref and not a bare this, because the checker may be destroyed before
    // the reply comes; Get() is then null and the reply is dropped.
    Post("loginPost", Identity(identifier), [self = engine::Ref<NetChecker>(this)](bool ok, const std::string& text) {
        NetChecker* checker = self.Get();
        if (!checker) return;
        if (!ok) {
            engine::Log::Error("请求失败.....");
            checker->OnLoginFailed();
            return;
        }
        engine::Log::Info("text: (" + std::to_string(text.size()) + " bytes)");
        checker->OnLoginSuccess(text);
    });
}

void NetChecker::OnLoginSuccess(const std::string& text) {
    // Read whole before anything is applied: a reply that fails half-way changes nothing.
    const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    const auto fail = [&](const std::string& why) {
        engine::Log::Error("The login reply cannot be read: " + why);
        engine::Log::Error("============处理登录结果失败!===========");
        OnLoginFailed();
    };
    if (!reply.is_object() || !reply.contains("code") || !IsInt(reply["code"])) return fail("no int code");
    // The server answered but refused the login; this takes the same path as a lost connection, so
    // a known account still gets to play offline.
    if (reply["code"].get<int>() != kSuccess) {
        MyAndroid::Report("login_failed");
        OnLoginFailed();
        return;
    }
    const auto db = reply.find("dbData");
    if (db == reply.end() || !db->is_object()) return fail("no dbData");
    if (!db->contains("beta") || !IsInt((*db)["beta"])) return fail("no int dbData.beta");
    if (!db->contains("dataVersion") || !IsInt((*db)["dataVersion"])) return fail("no int dbData.dataVersion");

    // The id is kept only now: a login that never succeeded must not make the next start "the same account".
    OptionsHelper::SetLoginUserId(pendingId_);
    m_Beta = (*db)["beta"].get<int>();
    m_HasBetaReply = true;
    MyAndroid::AndroidLog("m_Beta:" + std::to_string(m_Beta));
    if (m_Beta != 1) {
        NeedDelayCheckFirstEnterReleaseGame = true;
    } else if (!OptionsHelper::HasPopBetaDialog()) {
        // Marked before the dialog is shown, so later logins do not show it again.
        OptionsHelper::SetHasPopBetaDialog(true);
        ShowDialog(ServiceDialog::Beta);
    }
    const int server = (*db)["dataVersion"].get<int>();
    const int local = OptionsHelper::DataVersion();
    // The versions of two different accounts cannot be compared, so after a change of id the
    // server's copy is taken even when its number is lower, say 3 against a local 7. For the same
    // account the higher number wins: server 4 and local 6 upload, server 6 and local 4 restore,
    // and equal numbers do nothing.
    if (m_HasChangedIdThisTurn) {
        m_OverLapData = *db;
        NeedDelayOverlap = true;
    } else if (server < local) {
        NeedDelayUpload = true;
    } else if (server > local) {
        m_OverLapData = *db;
        NeedDelayOverlap = true;
    }
    engine::PreferencesStore::Current().Save();
    stats_.login = "success";
    // Opened last, when the flags and the kept copy that the deferred checks use are already in
    // place.
    loginSuccess = true;
}

void NetChecker::OnLoginFailed() {
    ++stats_.failures;
    // Once the gate is open, a late failure is only counted; it neither closes the gate nor brings
    // up a dialog.
    if (loginSuccess) return;
    if (m_IgnoreLoginError) {
        engine::Log::Warning("The login failed; playing offline with the local save");
        stats_.login = "offlineAfterFailure";
        loginSuccess = true;
        return;
    }
    stats_.login = "failed";
    ShowDialog(ServiceDialog::LoginRetry);
}

void NetChecker::ShowDialog(ServiceDialog dialog) {
    IDialogHost* host = IDialogHost::Instance;
    // A missing host and a host that declines are treated alike: the error is logged and the login
    // state stays as it was.
    if (!host || !host->ShowServiceDialog(dialog)) {
        engine::Log::Error("No dialog host to show the login dialog in");
    }
}

void NetChecker::CheckUpload() {
    if (!NeedDelayUpload) return;
    NeedDelayUpload = false;
    Upload(false);
}

// Returns true only when the local save was replaced. A copy without a snapshot leaves the save
// alone, though ServerData::RestoreData still takes over its version.
bool NetChecker::CheckOverlapData() {
    if (!NeedDelayOverlap) return false;
    NeedDelayOverlap = false;
    std::string error;
    const ServerGameData::Restore result = ServerData::RestoreData(m_OverLapData, error);
    // Read before the copy is released on the next line; the rejected case below needs the number.
    const int server = m_OverLapData.value("dataVersion", 0);
    m_OverLapData = nullptr;
    switch (result) {
        case ServerGameData::Restore::Restored:
            stats_.restored = true;
            return true;
        case ServerGameData::Restore::NoSnapshot:
            engine::Log::Warning("不包含数据....");
            return false;
        case ServerGameData::Restore::Rejected:
            break;
    }
    // The local save stays; its version passes the server's so that the next upload replaces the bad copy.
    engine::Log::Error("The server's copy of the save is not whole, the local save stays: " + error);
    const int local = OptionsHelper::DataVersion();
    // With server 9 and local 7 the local version becomes 10, and FillData then sends 11; a local
    // 12 stays 12. The test against INT_MAX keeps the addition from overflowing.
    OptionsHelper::SetDataVersion(std::max(local, server < INT_MAX ? server + 1 : INT_MAX));
    engine::PreferencesStore::Current().Save();
    NeedDelayUpload = true;
    return false;
}

bool NetChecker::CheckFirstEnterReleaseGame() {
    if (!NeedDelayCheckFirstEnterReleaseGame) return false;
    // Cleared before the profile is looked at, so without a profile the check is not repeated
    // until another login reply sets the flag.
    NeedDelayCheckFirstEnterReleaseGame = false;
    PlayfabDataManager* profile = PlayfabDataManager::Instance;
    // The mark in the profile limits the wipe to once per profile, however many logins report a
    // release server.
    if (!profile || profile->PlayerData.hasEnteredReleaseGame) return false;
    profile->ClearBetaData();
    // Set before the save call below, so the profile being saved already carries the mark.
    profile->PlayerData.hasEnteredReleaseGame = true;
    profile->SetGems(0);
    profile->SavePlayfabdataLocally(false);
    stats_.wiped = true;
    return true;
}

void NetChecker::Upload(bool afterBetaWipe) {
    ++stats_.uploads;
    // Offline calls end before FillData, so they add to the upload count but do not raise the
    // stored data version.
    if (!Online()) {
        engine::Log::Debug("No game server set: the save stays local");
        return;
    }
    MyLog::Info("<=========================================>");
    MyLog::Info("<=========== 上传数据 ============>");
    MyLog::Info("<=========================================>");
    ServerData data;
    data.FillData(afterBetaWipe ? 1 : 0);
    engine::Log::Debug("platformID:" + MaskId(data.platformID));
    // FillData reads the id stored by the last successful login, which is empty if none ever
    // succeeded; the server could not tell whose save this is, so nothing is posted.
    if (data.platformID.empty()) {
        ++stats_.failures;
        engine::Log::Warning("upload failed! no login id yet");
        return;
    }
    // A failed upload is not sent again from here. The raised local version stays, so if the
    // server still holds 4 while the local one is 5, the next login of the same account asks for
    // an upload.
    Post("uploadGameData", data.ToJson(), [self = engine::Ref<NetChecker>(this)](bool ok, const std::string& text) {
        NetChecker* checker = self.Get();
        const auto failed = [&] {
            // The checker may be gone by the time of the reply; the error is still logged, only
            // the count is skipped.
            if (checker) ++checker->stats_.failures;
        };
        if (!ok) {
            engine::Log::Error("upload failed!");
            return failed();
        }
        const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
        if (!reply.is_object() || !reply.contains("code") || !IsInt(reply["code"])) {
            engine::Log::Error("The upload reply has no int code");
            engine::Log::Error("=======处理上传结果失败========");
            return failed();
        }
        if (reply["code"].get<int>() != kSuccess) {
            engine::Log::Error("upload failed! code " + std::to_string(reply["code"].get<int>()));
            failed();
        }
    });
}

}  // namespace Common
