#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class challenge;
struct EndlessTrick;
class EndlessChallengeIconSlider;
namespace engine {
template <class T>
class Fields;
class Text;
}  // namespace engine

/// One mission row of the endless HUD: the trick's name, its icons and amounts.
class EndlessChallengeUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessChallengeUI>& f);

    engine::Ref<engine::Text> challengeNameText;
    std::vector<engine::Ref<EndlessChallengeIconSlider>> iconSliders;
    bool wasCompleted = false;
    /// Times the row announced a finished challenge.
    int partCompletedShown = 0;

    void SetUpNewChallenge(const challenge& c);
    void UpdateEndlessChallengeUI(const challenge& c);
    void SetIsCompleted(const challenge& c);
    void UpdateSlider(const EndlessTrick& trick);
    void ResetForNewChallenge() { wasCompleted = false; }
    void OnBiomeChange();

protected:
    void Start() override;

private:
    /// The banner's title for a new biome, made once: a biome change builds no text.
    const std::string& BiomeTitle();

    engine::Subscription biome_;
    std::string biomeTitle_;
};
