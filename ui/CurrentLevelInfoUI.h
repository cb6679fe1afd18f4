#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Text;
class Toggle;
}  // namespace engine

/// The level information panel: number and name, the stars won so far, the
/// three objectives of the level's kind, the keys found, and the music and
/// sound toggles.
class CurrentLevelInfoUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CurrentLevelInfoUI>& f);

    engine::Ref<engine::Text> levelNumberText;
    engine::Ref<engine::Text> levelNameText;
    std::vector<engine::Ref<engine::Text>> levelObjectiveTexts;
    std::vector<engine::Ref<engine::GameObject>> levelObjectiveFinishedGOs;
    std::vector<engine::Ref<engine::GameObject>> levelObjectiveNotFinishedGOs;
    engine::Ref<engine::Text> keysFoundText;
    engine::Ref<engine::GameObject> keysFoundParent;
    engine::Ref<engine::GameObject> additionalTextParent;
    engine::Ref<engine::Toggle> m_MusicToggle;
    engine::Ref<engine::Toggle> m_SoundToggle;
    /// The endless mode's number and name, as its settings give them.
    std::string endlessGameModeLevelNumber = "∞";
    std::string endlessGameModeName = "无尽模式";

    void Fill();
    void Btn_Music();
    void Btn_Sound();

protected:
    void Start() override;
    void OnEnable() override;
};
