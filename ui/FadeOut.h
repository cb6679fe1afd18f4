#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Animator;
class GameObject;
class Image;
}  // namespace engine

/// The logo cover: holds opaque for a moment, then fades out and switches itself off.
class FadeOut : public engine::Behaviour {
public:
    static void Describe(engine::Fields<FadeOut>& f);

    engine::Ref<engine::Image> BGImg;
    engine::Ref<engine::GameObject> umbrella;
    /// Alpha lost per sixtieth of a second.
    float rateToFade = 0.01f;
    float stayFullTime = 0.5f;

    float rate = 0.01f;
    bool startFadeOut = false;
    float stayFullTimer = 0;
    engine::Ref<engine::Animator> theAnimator;
    bool shouldStartTheAnimationOnOnEnable = true;

    /// Shows the cover opaque and fades it out slowly, without the logo animation.
    void SetFadeFromBlack();

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowOpaque();
};
