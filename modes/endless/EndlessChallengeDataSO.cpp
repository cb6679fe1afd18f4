/*
 * Looks up the texts and icons of the trick kinds in lists indexed by the kind's number. The lists
 * are authored data and may be too short, so lookups check the index and fall back to an empty
 * text or the default icon entry. OnLoaded checks the sizes once and records the outcome in
 * `valid`, but the lookups work without consulting it.
 */
#include "modes/endless/EndlessChallengeDataSO.h"

#include <algorithm>

#include "core/MyLog.h"
#include "modes/endless/EndlessBiome.h"

// `valid` is left out because it is computed in OnLoaded, not authored.
void EndlessChallengeDataSO::Describe(engine::Fields<EndlessChallengeDataSO>& f) {
    f("ChallengeNames", &EndlessChallengeDataSO::ChallengeNames);
    f("ChallengeDescriptions", &EndlessChallengeDataSO::ChallengeDescriptions);
    f("ChallengeIconSliderDatas", &EndlessChallengeDataSO::ChallengeIconSliderDatas);
    f("defaultChallengeIconSliderDataArray", &EndlessChallengeDataSO::defaultChallengeIconSliderDataArray);
    f("challengeFinishedColor", &EndlessChallengeDataSO::challengeFinishedColor);
    f("challengeActiveColor", &EndlessChallengeDataSO::challengeActiveColor);
    f("endlessGameModeName", &EndlessChallengeDataSO::endlessGameModeName);
    f("endlessGameModeLevelNumber", &EndlessChallengeDataSO::endlessGameModeLevelNumber);
    f("endlessChallengePartCompletedString", &EndlessChallengeDataSO::endlessChallengePartCompletedString);
    f("endlessChallengeSetCompletedString", &EndlessChallengeDataSO::endlessChallengeSetCompletedString);
    f("endlessChallengeFailedString", &EndlessChallengeDataSO::endlessChallengeFailedString);
    f("endlessMissionResetOnNewLifeString", &EndlessChallengeDataSO::endlessMissionResetOnNewLifeString);
    f("endlessBiomeGenericName", &EndlessChallengeDataSO::endlessBiomeGenericName);
    f("EndlessBiomeNames", &EndlessChallengeDataSO::EndlessBiomeNames);
    f("bannedChallenges", &EndlessChallengeDataSO::bannedChallenges);
}

namespace {
const std::string* Entry(const std::vector<std::string>& list, challengeType type) {
    // A negative kind turns into a huge unsigned index and fails the same range check as one past
    // the end. The pointer returned leads into the list and holds only until the list changes.
    const auto i = static_cast<std::size_t>(type);
    return i < list.size() ? &list[i] : nullptr;
}
}  // namespace

std::string EndlessChallengeDataSO::GetNameByChallengeType(challengeType type) const {
    const std::string* s = Entry(ChallengeNames, type);
    return s ? *s : std::string();
}

std::string EndlessChallengeDataSO::GetDescriptionByChallengeType(challengeType type) const {
    const std::string* s = Entry(ChallengeDescriptions, type);
    return s ? *s : std::string();
}

// A slot that is missing and a slot that is empty are treated alike: both give the default entry,
// which may itself be null.
const EndlessChallengeIconSliderDataSO* EndlessChallengeDataSO::GetEndlessChallengeIconSliderDataArrayByChallengeType(
    challengeType type) const {
    const auto i = static_cast<std::size_t>(type);
    if (i < ChallengeIconSliderDatas.size())
        if (const EndlessChallengeIconSliderDataSO* entry = ChallengeIconSliderDatas[i].Get()) return entry;
    return defaultChallengeIconSliderDataArray.Get();
}

std::vector<const EndlessChallengeIconSliderDataSO*> EndlessChallengeDataSO::GetAllUniqueIconSliderDataSOsInUse()
    const {
    std::vector<const EndlessChallengeIconSliderDataSO*> out;
    for (int t = 0; t < ChallengeTypeCount; ++t) {
        const auto type = static_cast<challengeType>(t);
        // Kinds beyond the end of the list are skipped here rather than given the default entry,
        // so the default appears only if a slot names it.
        if (IsBanned(type) || static_cast<std::size_t>(t) >= ChallengeIconSliderDatas.size()) continue;
        const EndlessChallengeIconSliderDataSO* entry = ChallengeIconSliderDatas[static_cast<std::size_t>(t)].Get();
        // Several kinds may share one entry; it keeps the place of the first kind that uses it.
        if (entry && std::find(out.begin(), out.end(), entry) == out.end()) out.push_back(entry);
    }
    return out;
}

bool EndlessChallengeDataSO::IsBanned(challengeType type) const {
    return std::find(bannedChallenges.begin(), bannedChallenges.end(), type) != bannedChallenges.end();
}

void EndlessChallengeDataSO::OnLoaded() {
    // Needs 11 names, 11 descriptions and 2 biome names. The icon list is not counted, since its
    // gaps have a fallback. A new trick kind or biome must raise its count constant and extend
    // these lists together.
    valid = ChallengeNames.size() == ChallengeTypeCount && ChallengeDescriptions.size() == ChallengeTypeCount &&
            EndlessBiomeNames.size() == static_cast<std::size_t>(EndlessBiomeCount);
    if (!valid) MyLog::Error("EndlessChallengeDataSO: a name per trick kind and per biome is needed");
}
