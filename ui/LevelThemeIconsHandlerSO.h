#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/PictureListSO.h"
#include "core/Theme.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/SettingsAsset.h"
#include "engine/ui/Sprite.h"

namespace engine {
template <class T>
class Fields;
}

/// The theme pictures of the level and cup buttons: one basic and one large
/// picture per theme, named in a picture list, with defaults for themes
/// that have none.
class LevelThemeIconsHandlerSO : public engine::SettingsAsset {
public:
    static constexpr std::size_t kThemeCount = 13;

    static void Describe(engine::Fields<LevelThemeIconsHandlerSO>& f);

    engine::AssetRef<PictureListSO> pictures;
    std::string DefaultSpriteForBasicLevelButtons;
    std::string DefaultSpriteForLargeLevelButtons;
    /// Picture names by theme value; sized to the theme count when loaded ("" for none).
    std::vector<std::string> ThemeBasicLevelButtons;
    std::vector<std::string> ThemeLargeLevelButtons;

    void OnLoaded() override;

    std::shared_ptr<engine::Sprite> GetBasicLevelSpriteByTheme(Theme theme) const;
    std::shared_ptr<engine::Sprite> GetLargeLevelSpriteByTheme(Theme theme) const;

private:
    std::shared_ptr<engine::Sprite> Pick(const std::vector<std::string>& names, Theme theme,
                                         const std::string& fallback) const;
};
