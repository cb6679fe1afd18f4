#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Difficulty.h"
#include "core/PictureListSO.h"
#include "engine/math/Color.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/SettingsAsset.h"
#include "engine/ui/Sprite.h"

namespace engine {
template <class T>
class Fields;
}

/// The difficulty badge of the level map's information corner: a picture,
/// a text and a colour per difficulty, with a default picture and text.
class LevelDIfficultyIconHandlerSO : public engine::SettingsAsset {
public:
    static constexpr std::size_t kDifficultyCount = 8;

    static void Describe(engine::Fields<LevelDIfficultyIconHandlerSO>& f);

    engine::AssetRef<PictureListSO> pictures;
    /// A picture name of the list.
    std::string DefaultSprite;
    std::string defaultText;
    /// By difficulty value, each sized to the difficulty count when loaded.
    std::vector<std::string> DifficultySprites;
    std::vector<std::string> DifficultyTexts;
    std::vector<engine::Color> DifficultyColors;

    void OnLoaded() override;

    std::shared_ptr<engine::Sprite> GetSpriteByDifficulty(Difficulty difficulty) const;
    const std::string& GetTextByDifficulty(Difficulty difficulty) const;
    /// The entry itself: there is no default colour.
    engine::Color GetColorByDifficulty(Difficulty difficulty) const;
};
