/*
 * Declares the view of one mission icon, which shows what it is told and tracks no progress
 * itself. Callers set it up for a challenge, then feed it slider values, texts and the completion
 * state.
 */
#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class EndlessChallengeIconSliderDataSO;
class EndlessChallengeDataSO;
namespace engine {
template <class T>
class Fields;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

/// One icon of a mission row: the trick's picture, its progress and amount.
class EndlessChallengeIconSlider : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessChallengeIconSlider>& f);

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Image> sliderFill;
    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::Text> multiplierText;
    engine::Ref<engine::GameObject> completionMark;

    void SetUpForNewChallenge(const EndlessChallengeIconSliderDataSO* entry, const EndlessChallengeDataSO* data);
    void SetIconRotation(float zAngle);
    void UpdateSlider(float sliderValue);
    void SetIsComplete(bool isCompleted);
    void UpdateAmountOrTimeText(const std::string& text);
    // Null until the first set-up, and after one made without an entry.
    const EndlessChallengeIconSliderDataSO* Entry() const { return entry_; }

private:
    // Both pointers are borrowed, not owned: the assets must outlive their use here.
    const EndlessChallengeIconSliderDataSO* entry_ = nullptr;
    const EndlessChallengeDataSO* data_ = nullptr;
};
