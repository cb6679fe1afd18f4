/*
 * Hands out car templates, engine parts and flag sprites from the references this object holds. A
 * car request turns the car's value into a reference string, loads it through
 * AssetReferenceManager and passes the result through AcceptCarTemplate before the caller's
 * callback sees it. A refused car is asked for again as the Charger, along the same path.
 */
#include "core/GameData.h"

#include <cctype>

#include "core/AssetReferenceManager.h"
#include "core/MyLog.h"

GameData* GameData::Instance = nullptr;

void GameData::Awake() { Instance = this; }

void GameData::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameData::GetCarTemplateAsync(Car car, std::function<void(engine::Template*)> callback) {
    int index = static_cast<int>(car);
    if (index >= static_cast<int>(Car::NumberOfCars)) index = static_cast<int>(Car::Charger);
    // A car without a reference answers none rather than leaving the caller waiting.
    if (index < 0 || index >= static_cast<int>(CarReferences.size()) || !AssetReferenceManager::Instance) {
        MyLog::Error("No template reference for car " + std::to_string(index));
        if (callback) callback(nullptr);
        return;
    }
    const std::string& reference = CarReferences[static_cast<std::size_t>(index)];
    // The load may finish after this object is destroyed, so the callback holds a checked
    // reference instead of a raw this.
    engine::Ref<GameData> self = this;
    AssetReferenceManager::Instance->GetObject(
        reference, [self, reference, index, callback = std::move(callback)](engine::Template* carTemplate) {
            GameData* data = self.Get();
            if (carTemplate && data && !data->AcceptCarTemplate(reference, *carTemplate)) {
                // Only a car other than the Charger retries; a refused Charger ends in null
                // instead of asking for itself forever.
                if (index != static_cast<int>(Car::Charger)) {
                    data->GetCarTemplateAsync(Car::Charger, callback);
                    return;
                }
                carTemplate = nullptr;
            }
            if (callback) callback(carTemplate);
        });
}

// The verdict is cached by reference, so the check and its log line run once for each. With no
// CarTemplateCheck set, having a root is enough to pass.
bool GameData::AcceptCarTemplate(const std::string& reference, const engine::Template& carTemplate) {
    auto it = checkedCarTemplates_.find(reference);
    if (it == checkedCarTemplates_.end()) {
        std::string why;
        if (!carTemplate.Root()) {
            why = "no objects";
        } else if (CarTemplateCheck) {
            why = CarTemplateCheck(*carTemplate.Root());
        }
        if (!why.empty()) MyLog::Error("Car template " + reference + ".json refused: " + why);
        it = checkedCarTemplates_.emplace(reference, why.empty()).first;
    }
    return it->second;
}

engine::Template* GameData::GetCarEngine(int index) const {
    if (index < 0 || index >= static_cast<int>(CarParts.Engines.size())) return nullptr;
    return CarParts.Engines[static_cast<std::size_t>(index)].Get();
}

std::shared_ptr<engine::Sprite> GameData::GetFlagSprite(std::string_view flag) const {
    PictureListSO* flags = FlagSprites.Get();
    if (!flags) return nullptr;
    std::string code(flag);
    // tolower takes values in the unsigned char range; a negative char passed directly would be
    // undefined behaviour.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!code.empty()) {
        if (const int index = flags->IndexOf(code); index >= 0) return flags->GetAt(static_cast<std::size_t>(index));
    }
    return flags->GetAt(kFallbackFlag);
}
