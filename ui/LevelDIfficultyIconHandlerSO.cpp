/*
 * Turns a difficulty value into a picture, a text and a colour by using it as an index into three
 * lists, which OnLoaded first brings to one length.
 */
#include "ui/LevelDIfficultyIconHandlerSO.h"

#include "engine/scene/Fields.h"

void LevelDIfficultyIconHandlerSO::Describe(engine::Fields<LevelDIfficultyIconHandlerSO>& f) {
    f("pictures", &LevelDIfficultyIconHandlerSO::pictures);
    f("DefaultSprite", &LevelDIfficultyIconHandlerSO::DefaultSprite);
    f("defaultText", &LevelDIfficultyIconHandlerSO::defaultText);
    f("DifficultySprites", &LevelDIfficultyIconHandlerSO::DifficultySprites);
    f("DifficultyTexts", &LevelDIfficultyIconHandlerSO::DifficultyTexts);
    f("DifficultyColors", &LevelDIfficultyIconHandlerSO::DifficultyColors);
}

// Short lists are filled up with empty strings or white, and entries past kDifficultyCount are
// dropped.
void LevelDIfficultyIconHandlerSO::OnLoaded() {
    DifficultySprites.resize(kDifficultyCount);
    DifficultyTexts.resize(kDifficultyCount);
    DifficultyColors.resize(kDifficultyCount, engine::Color::white());
}

std::shared_ptr<engine::Sprite> LevelDIfficultyIconHandlerSO::GetSpriteByDifficulty(Difficulty difficulty) const {
    PictureListSO* list = pictures.Get();
    if (!list) return nullptr;
    const auto i = static_cast<std::size_t>(difficulty);
    // An empty entry or a value outside the list, negative ones included, falls back to
    // DefaultSprite; the result is null when that is empty too.
    const std::string& name =
        i < DifficultySprites.size() && !DifficultySprites[i].empty() ? DifficultySprites[i] : DefaultSprite;
    return name.empty() ? nullptr : list->Get(name);
}

const std::string& LevelDIfficultyIconHandlerSO::GetTextByDifficulty(Difficulty difficulty) const {
    const auto i = static_cast<std::size_t>(difficulty);
    return i < DifficultyTexts.size() && !DifficultyTexts[i].empty() ? DifficultyTexts[i] : defaultText;
}

// White is the fallback for a value outside the list.
engine::Color LevelDIfficultyIconHandlerSO::GetColorByDifficulty(Difficulty difficulty) const {
    const auto i = static_cast<std::size_t>(difficulty);
    return i < DifficultyColors.size() ? DifficultyColors[i] : engine::Color::white();
}
