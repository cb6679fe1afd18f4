#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// The rating prompt. The rate-me rule only advances its counters, so
/// nothing in the game opens it; its buttons keep their rules.
class RateMeDialog : public engine::Behaviour {
public:
    static void Describe(engine::Fields<RateMeDialog>& f);

    void OnYesClicked();
    /// Asks again ten completed levels later.
    void OnNoClicked();
    void OnNeverClicked();
    void OpenMarket();

private:
    void Close();
};
