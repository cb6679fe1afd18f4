#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// The results screen's navigation buttons, wired in its template, reach the
/// in-game screen (which lives outside that template) through this relay.
class GameSuccessUIButtons : public engine::Behaviour {
public:
    static void Describe(engine::Fields<GameSuccessUIButtons>& f);

    void OnMenuClicked();
    void RestartPressed();
    void OnNextLevelPressed();
};
