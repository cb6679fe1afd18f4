#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// Opens the secret-key dialog when it becomes active, once a new multiple
/// of five keys has been passed since the key progress window last showed.
class SecretKeyRewardCheck : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SecretKeyRewardCheck>& f);

    /// Whether a milestone waits to be shown: last < total and a multiple of five lies between.
    static bool ShouldShow(int lastShown, int collected);
    /// The main menu's key button: the key dialog at any time.
    void ShowSecretKeyDialog();

protected:
    void OnEnable() override;
};
