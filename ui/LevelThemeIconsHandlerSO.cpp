/*
 * Looks up the button picture for a theme in two steps: the theme's value selects a name, and the
 * picture list turns that name into a sprite. Both public getters go through Pick and differ only
 * in the name list and default they pass.
 */
#include "ui/LevelThemeIconsHandlerSO.h"

#include "engine/scene/Fields.h"

void LevelThemeIconsHandlerSO::Describe(engine::Fields<LevelThemeIconsHandlerSO>& f) {
    f("pictures", &LevelThemeIconsHandlerSO::pictures);
    f("DefaultSpriteForBasicLevelButtons", &LevelThemeIconsHandlerSO::DefaultSpriteForBasicLevelButtons);
    f("DefaultSpriteForLargeLevelButtons", &LevelThemeIconsHandlerSO::DefaultSpriteForLargeLevelButtons);
    f("ThemeBasicLevelButtons", &LevelThemeIconsHandlerSO::ThemeBasicLevelButtons);
    f("ThemeLargeLevelButtons", &LevelThemeIconsHandlerSO::ThemeLargeLevelButtons);
}

void LevelThemeIconsHandlerSO::OnLoaded() {
    // Short lists are padded with empty names, which Pick replaces with the default; names beyond
    // the thirteenth are dropped.
    ThemeBasicLevelButtons.resize(kThemeCount);
    ThemeLargeLevelButtons.resize(kThemeCount);
}

std::shared_ptr<engine::Sprite> LevelThemeIconsHandlerSO::Pick(const std::vector<std::string>& names, Theme theme,
                                                               const std::string& fallback) const {
    PictureListSO* list = pictures.Get();
    if (!list) return nullptr;
    const auto i = static_cast<std::size_t>(theme);
    // An empty entry or a value outside the list takes the fallback; a negative theme becomes a
    // huge unsigned index and fails the same bound check. If the fallback is empty too, the result
    // is null.
    const std::string& name = i < names.size() && !names[i].empty() ? names[i] : fallback;
    return name.empty() ? nullptr : list->Get(name);
}

std::shared_ptr<engine::Sprite> LevelThemeIconsHandlerSO::GetBasicLevelSpriteByTheme(Theme theme) const {
    return Pick(ThemeBasicLevelButtons, theme, DefaultSpriteForBasicLevelButtons);
}

std::shared_ptr<engine::Sprite> LevelThemeIconsHandlerSO::GetLargeLevelSpriteByTheme(Theme theme) const {
    return Pick(ThemeLargeLevelButtons, theme, DefaultSpriteForLargeLevelButtons);
}
