#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

namespace Common {

/// The developer panel: wallet changes and a shortcut that opens the map up
/// to a far level. Only the debug option shows the menu button that opens it.
class DebugCanvas : public engine::Behaviour {
public:
    static void Describe(engine::Fields<DebugCanvas>& f);

    static DebugCanvas* Instance;
    /// The debug option is on (set by the game's command line).
    static bool Allowed;
    /// No panel and the option off, as in a fresh process.
    static void ResetStatics();

    /// The level index the shortcut marks as finished.
    static constexpr int kShortcutLevelIndex = 169;

    void Btn_AddGems();
    void Btn_RemoveGems();
    void Btn_AddCoins();
    void Btn_RemoveCoins();
    /// In the main menu only: marks the far level finished with 1 star and selects it.
    void Btn_UnlockLevels();
    void Btn_Close();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Common
