#pragma once

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Template.h"

namespace engine {
template <class T>
class Fields;
}
class GameSuccessUI;

/// Puts the results screen, authored as a template, into the in-game
/// screen's results panel once that screen exists, and hands it over.
class GameSuccessUILoader : public engine::Behaviour {
public:
    static void Describe(engine::Fields<GameSuccessUILoader>& f);

    engine::AssetRef<engine::Template> screenTemplate;

    /// The results screen made now, or null when the in-game screen has one or is missing.
    GameSuccessUI* EnsureScreen();

protected:
    void Start() override { EnsureScreen(); }
};
