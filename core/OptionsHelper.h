/*
 * Gives each named preference a getter and a setter over the generic typed ones, which reach the
 * engine's preferences store. A pair meets only through its literal key, so both halves must spell
 * it alike, and the upper or lower case of the first letter differs from key to key. Changing a
 * key leaves the value stored under the old one unread, and the getter then returns its default.
 */
#pragma once

#include <string>
#include <string_view>

/// The game's named preferences, typed, with their defaults. Setters change
/// the preferences store only; it writes itself when the game pauses or
/// quits (or when asked to save).
class OptionsHelper {
public:
    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    /// True only when the stored int is exactly 1.
    static bool GetBool(std::string_view key, bool defaultValue);
    /// Stores 1 or 0.
    static void SetBool(std::string_view key, bool value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string value);

    // A key that was never stored and a stored 0 both read as 0, here and in the other int getters
    // below.
    static int ColumnsUnlocked() { return GetInt("ColumnsUnlocked", 0); }
    static void SetColumnsUnlocked(int value) { SetInt("ColumnsUnlocked", value); }
    static bool HasPopBetaDialog() { return GetBool("HasPopBetaDialog", false); }
    static void SetHasPopBetaDialog(bool value) { SetBool("HasPopBetaDialog", value); }
    // PlayfabDataManager::ClearBetaData carries this value and LoginUserId across its wipe of the
    // preferences; the other named entries fall back to their defaults there.
    static int DataVersion() { return GetInt("DataVersion", 0); }
    static void SetDataVersion(int value) { SetInt("DataVersion", value); }
    static std::string LoginUserId() { return GetString("LoginUserId", ""); }
    static void SetLoginUserId(std::string value) { SetString("LoginUserId", std::move(value)); }
    // Reads false again after ClearBetaData, which does not carry the answer over.
    static bool AgreePrivacy() { return GetBool("AgreePrivacy", false); }
    static void SetAgreePrivacy(bool value) { SetBool("AgreePrivacy", value); }
    static int PassedLevelCount() { return GetInt("passedLevelCount", 0); }
    static void SetPassedLevelCount(int value) { SetInt("passedLevelCount", value); }
    static int EventId() { return GetInt("eventId", 0); }
    static void SetEventId(int value) { SetInt("eventId", value); }
    // Each of the three slots has its own key, so SetEventId does not clear them: code that moves
    // to another event must set the slots itself if they are to start at 0.
    static int EventUserDataIndex0() { return GetInt("eventUserDataIndex0", 0); }
    static void SetEventUserDataIndex0(int value) { SetInt("eventUserDataIndex0", value); }
    static int EventUserDataIndex1() { return GetInt("eventUserDataIndex1", 0); }
    static void SetEventUserDataIndex1(int value) { SetInt("eventUserDataIndex1", value); }
    static int EventUserDataIndex2() { return GetInt("eventUserDataIndex2", 0); }
    static void SetEventUserDataIndex2(int value) { SetInt("eventUserDataIndex2", value); }
    // The tutorial flags live in the preferences, not in the profile snapshot.
    // PlayfabDataManager::DeserializeSnapshotJson therefore leaves them as they are, while
    // ClearBetaData wipes them together with the progress.
    static bool HasUnlockCupTutorialShowed() { return GetBool("HasUnlockCupTutorialShowed", false); }
    static void SetHasUnlockCupTutorialShowed(bool value) { SetBool("HasUnlockCupTutorialShowed", value); }
    static bool HasUnlockEventTutorialShowed() { return GetBool("HasUnlockEventTutorialShowed", false); }
    static void SetHasUnlockEventTutorialShowed(bool value) { SetBool("HasUnlockEventTutorialShowed", value); }
    static bool HasUnlockEndlessTutorialShowed() { return GetBool("HasUnlockEndlessTutorialShowed", false); }
    static void SetHasUnlockEndlessTutorialShowed(bool value) { SetBool("HasUnlockEndlessTutorialShowed", value); }
    static bool HasUpgradeTutorialShowed() { return GetBool("HasUpgradeTutorialShowed", false); }
    static void SetHasUpgradeTutorialShowed(bool value) { SetBool("HasUpgradeTutorialShowed", value); }
    static bool HasReviveTutorialShowed() { return GetBool("HasReviveTutorialShowed", false); }
    static void SetHasReviveTutorialShowed(bool value) { SetBool("HasReviveTutorialShowed", value); }
    static int CurrentScene() { return GetInt("currentScene", 0); }
    static void SetCurrentScene(int value) { SetInt("currentScene", value); }
    static int CurrentGlobalOrderNumber() { return GetInt("currentGlobalOrderNumber", 0); }
    static void SetCurrentGlobalOrderNumber(int value) { SetInt("currentGlobalOrderNumber", value); }
    static int CurrentCupOrderNumber() { return GetInt("currentCupOrderNumber", 0); }
    static void SetCurrentCupOrderNumber(int value) { SetInt("currentCupOrderNumber", value); }
    static int LatestSeenEventID() { return GetInt("LatestSeenEventID", 0); }
    static void SetLatestSeenEventID(int value) { SetInt("LatestSeenEventID", value); }
    static int LatestOpenedEventIndex() { return GetInt("LatestOpenedEventIndex", 0); }
    static void SetLatestOpenedEventIndex(int value) { SetInt("LatestOpenedEventIndex", value); }
    // False both when nothing is stored and when shadows were stored as off; HasSetShadowsAndroid
    // tells the two apart. It looks up the same literal key in the source file, so the three must
    // change together.
    static bool UseShadowsAndroid() { return GetBool("useShadowsAndroid", false); }
    static void SetUseShadowsAndroid(bool value) { SetBool("useShadowsAndroid", value); }
    /// The shadow setting was stored at all (also when stored as off).
    static bool HasSetShadowsAndroid();
};
