#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// A showcase for the dialog host: on its first frame it opens the
/// two-button dialog with its texts and a text toast.
class DialogDemo : public engine::Behaviour {
public:
    static void Describe(engine::Fields<DialogDemo>& f);

    std::string title;
    std::string content;
    std::string leftText;
    std::string rightText;
    std::string toastText;
    /// The toasts the two buttons show.
    std::string leftToast;
    std::string rightToast;
    /// Seconds of game time after which the demo pauses the game, so that a
    /// still of the popped-in dialog and its toast does not depend on the frame
    /// rate; either button resumes. Negative: never.
    float holdAfter = -1;

    bool IsHolding() const { return holding_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetPaused(bool paused);

    float shownFor_ = 0;
    bool held_ = false;
    bool holding_ = false;
};
