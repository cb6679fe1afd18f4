#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

struct LevelData;
namespace engine {
template <class T>
class Fields;
class Text;
class GameObject;
}  // namespace engine

/// The key counter of a campaign level: keys found there over keys placed.
class KeysCollectedInLevelUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<KeysCollectedInLevelUI>& f);

    engine::Ref<engine::GameObject> keysCollectedUiParent;
    engine::Ref<engine::Text> keyAmountLeftToCollectInLevelText;

    /// Null (no level record) counts as a level without keys.
    void SetKeysAndVisibility(const LevelData* levelData);
};
